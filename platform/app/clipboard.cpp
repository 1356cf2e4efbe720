// SDL's clipboard, with the video subsystem checked first so a program without a window gets a
// refusal instead of an SDL error state.
#include "platform/app/clipboard.h"

#include <SDL.h>

namespace platform {

bool SdlClipboard::setText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::optional<std::string> SdlClipboard::text() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return std::nullopt;
  char* got = SDL_GetClipboardText();  // an empty string, never null, when it fails
  if (!got) return std::nullopt;
  std::string out(got);
  SDL_free(got);
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace platform
