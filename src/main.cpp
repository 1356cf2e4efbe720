// skidlark: the program's entry point. The host builds its configuration, opens the window and
// runs the game in it; everything else lives in the libraries. A failed start is written to the
// error stream and shown in a message box, which is all a player of a graphical program sees.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <iostream>

#include "host/app_identity.h"
#include "host/running_mark.h"
#include "host/runtime/game_shell.h"
#include "host/startup.h"
#include "platform/app/message_box.h"

int main() {
  SDL_SetMainReady();
  const host::RunningMark running;  // held until the program ends, so an installer waits for it
  host::StartupSteps steps = host::defaultStartupSteps(host::runGame);
  steps.showFailure = [](const std::string& line) { platform::showErrorBox(std::string(host::kProductName), line); };
  return host::runStartup(steps, std::cerr);
}
