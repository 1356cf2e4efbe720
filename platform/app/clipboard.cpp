// SDL_SetClipboardText, with the video subsystem checked first so a program without a window
// gets a refusal instead of an SDL error state.
#include "platform/app/clipboard.h"

#include <SDL.h>

namespace platform {

bool SdlClipboard::setText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace platform
