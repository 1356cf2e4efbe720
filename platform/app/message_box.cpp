/*
 * Shows an error through SDL's simple message box, with no parent window needed.
 */
#include "platform/app/message_box.h"

#include <SDL.h>

namespace platform {

bool showErrorBox(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace platform
