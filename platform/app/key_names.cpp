/*
 * Maps an SDL key code to a stable text name: fixed names for special keys first, then the
 * character itself for printable ASCII, then SDL's own name.
 */
#include <SDL.h>

#include <cctype>
#include <string>

#include "platform/app/app.h"

namespace platform {

std::string keyName(int code) {
  switch (code) {
    case SDLK_UP: return "ArrowUp";
    case SDLK_DOWN: return "ArrowDown";
    case SDLK_LEFT: return "ArrowLeft";
    case SDLK_RIGHT: return "ArrowRight";
    case SDLK_SPACE: return "Space";
    // Left and right modifiers share one name, so callers cannot tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return "Shift";
    case SDLK_LCTRL:
    case SDLK_RCTRL: return "Control";
    case SDLK_LALT:
    case SDLK_RALT: return "Alt";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Enter";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_TAB: return "Tab";
    case SDLK_DELETE: return "Delete";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    default: break;
  }
  // Letters regardless of Shift or Caps Lock; digits and other printable keys as themselves.
  if (code >= 32 && code < 127) return std::string(1, static_cast<char>(std::tolower(code)));
  // Keys such as F5 end here; one SDL cannot name gives an empty string.
  const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(code));
  return name ? name : "";
}

}  // namespace platform
