// skidlark: the program's entry point. The host builds its configuration, opens the window and
// runs the game in it; everything else lives in the libraries.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <iostream>

#include "host/game_shell.h"
#include "host/startup.h"

int main() {
  SDL_SetMainReady();
  return host::runStartup(host::defaultStartupSteps(host::runGame), std::cerr);
}
