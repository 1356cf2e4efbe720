// The debug console: one command line in, one answer text out. The program feeds it the lines
// of standard input when the debug hook is installed; every command goes through the debug
// handle or the game's own entry points. The command list is in DEBUG_CONSOLE.md.
#pragma once

#include <string>
#include <vector>

namespace race {

class Game;

class DebugConsole {
 public:
  explicit DebugConsole(Game& game) : game_(game) {}

  // Runs one command and returns its answer (never throws; a bad command says what is wrong).
  std::string execute(const std::string& line);

 private:
  std::string ghost(const std::vector<std::string>& words);

  Game& game_;
};

}  // namespace race
