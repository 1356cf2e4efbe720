/*
 * Converts between SDL key codes and the key names the program uses. `keyName` tries the physical
 * position first and the layout's keycode second, while `keyCap` goes the other way, from a
 * position name to what the current layout prints there. Both read the same table, so a name made
 * from a position can be turned back into its label. On a French keyboard the key left of "e" is
 * named "w" and labelled "Z".
 */
#include <SDL.h>

#include <cctype>
#include <string>

#include "platform/app/app.h"

namespace platform {

namespace {

// The keys that print a character, by position, with the character a US keyboard prints there.
struct Position {
  SDL_Scancode scancode;
  char name;
};

// Names must be single characters and unique, because `keyCap` takes the first match.
constexpr Position kPositions[] = {
    {SDL_SCANCODE_A, 'a'},           {SDL_SCANCODE_B, 'b'},
    {SDL_SCANCODE_C, 'c'},           {SDL_SCANCODE_D, 'd'},
    {SDL_SCANCODE_E, 'e'},           {SDL_SCANCODE_F, 'f'},
    {SDL_SCANCODE_G, 'g'},           {SDL_SCANCODE_H, 'h'},
    {SDL_SCANCODE_I, 'i'},           {SDL_SCANCODE_J, 'j'},
    {SDL_SCANCODE_K, 'k'},           {SDL_SCANCODE_L, 'l'},
    {SDL_SCANCODE_M, 'm'},           {SDL_SCANCODE_N, 'n'},
    {SDL_SCANCODE_O, 'o'},           {SDL_SCANCODE_P, 'p'},
    {SDL_SCANCODE_Q, 'q'},           {SDL_SCANCODE_R, 'r'},
    {SDL_SCANCODE_S, 's'},           {SDL_SCANCODE_T, 't'},
    {SDL_SCANCODE_U, 'u'},           {SDL_SCANCODE_V, 'v'},
    {SDL_SCANCODE_W, 'w'},           {SDL_SCANCODE_X, 'x'},
    {SDL_SCANCODE_Y, 'y'},           {SDL_SCANCODE_Z, 'z'},
    {SDL_SCANCODE_1, '1'},           {SDL_SCANCODE_2, '2'},
    {SDL_SCANCODE_3, '3'},           {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'},           {SDL_SCANCODE_6, '6'},
    {SDL_SCANCODE_7, '7'},           {SDL_SCANCODE_8, '8'},
    {SDL_SCANCODE_9, '9'},           {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_MINUS, '-'},       {SDL_SCANCODE_EQUALS, '='},
    {SDL_SCANCODE_LEFTBRACKET, '['}, {SDL_SCANCODE_RIGHTBRACKET, ']'},
    {SDL_SCANCODE_BACKSLASH, '\\'},  {SDL_SCANCODE_SEMICOLON, ';'},
    {SDL_SCANCODE_APOSTROPHE, '\''}, {SDL_SCANCODE_GRAVE, '`'},
    {SDL_SCANCODE_COMMA, ','},       {SDL_SCANCODE_PERIOD, '.'},
    {SDL_SCANCODE_SLASH, '/'},
};

}  // namespace

// The default scancode of -1 matches no position, so such a call is decided by the keycode alone.
std::string keyName(int code, int scancode) {
  for (const Position& p : kPositions)
    if (p.scancode == scancode) return std::string(1, p.name);
  switch (code) {
    case SDLK_UP: return "ArrowUp";
    case SDLK_DOWN: return "ArrowDown";
    case SDLK_LEFT: return "ArrowLeft";
    case SDLK_RIGHT: return "ArrowRight";
    // Space is code 32 and would otherwise fall into the printable range below and come back as a
    // blank.
    case SDLK_SPACE: return "Space";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return "Shift";
    case SDLK_LCTRL:
    case SDLK_RCTRL: return "Control";
    case SDLK_LALT:
    case SDLK_RALT: return "Alt";
    case SDLK_RETURN:
    // The keypad's Enter shares the main key's name, so handlers cannot tell them apart.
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
  // Reached by keys such as F1 that have no printable code.
  const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(code));
  return name ? name : "";
}

std::string keyCap(const std::string& name) {
  // Longer names such as "ArrowUp" are not position names and pass through unchanged.
  if (name.size() != 1) return name;
  for (const Position& p : kPositions) {
    if (p.name != name[0]) continue;
    // Asks for the layout in force now, so the answer can change when the player switches layouts.
    const SDL_Keycode code = SDL_GetKeyFromScancode(p.scancode);
    // A key that prints a letter outside plain ASCII (an accented one) shows SDL's name for it.
    if (code > 32 && code < 127) return std::string(1, static_cast<char>(std::toupper(static_cast<int>(code))));
    const char* shown = SDL_GetKeyName(code);
    // If SDL has no name for the key either, the position's own name serves as the label: "w"
    // gives "W".
    return shown && *shown ? shown
                           : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
  }
  // A single character that is not in the table, such as "A", comes back unchanged.
  return name;
}

}  // namespace platform
