// The debug console's commands of the window itself: the fullscreen switch and a software game
// controller that tests plug in, press and unplug.
#pragma once

#include "platform/console/command_table.h"

namespace platform {
class VirtualPad;
}

namespace host {

class WindowMode;

// Adds the window's commands to `table`; they act on `mode` and `pad`, which outlive its use.
void addWindowCommands(WindowMode& mode, platform::VirtualPad& pad, platform::CommandTable& table);

}  // namespace host
