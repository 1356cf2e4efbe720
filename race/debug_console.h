// The race's debug console commands: start, skip and simulate races, drive with the autopilot or
// fixed input, and read the game, the karts and the standings. The program feeds the console the
// lines of standard input when the debug hook is installed; every command goes through the debug
// handle or the game's own entry points. The README lists the commands.
#pragma once

#include "platform/console/command_table.h"

namespace race {

class Game;

// Adds the race's commands to `table`; they act on `game`, which outlives the table's use.
void addRaceCommands(Game& game, platform::CommandTable& table);

}  // namespace race
