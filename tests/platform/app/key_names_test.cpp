// Keys reach the game by name; letters do not depend on Shift or Caps Lock, and keys that print
// a character are named by their position, whatever the layout prints there.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/app/app.h"

TEST(KeyNames, NamesTheGameMatches) {
  const std::pair<int, const char*> cases[] = {
      {SDLK_UP, "ArrowUp"},
      {SDLK_DOWN, "ArrowDown"},
      {SDLK_LEFT, "ArrowLeft"},
      {SDLK_RIGHT, "ArrowRight"},
      {SDLK_SPACE, "Space"},
      {SDLK_LSHIFT, "Shift"},
      {SDLK_RSHIFT, "Shift"},
      {SDLK_LCTRL, "Control"},
      {SDLK_RCTRL, "Control"},
      {SDLK_RETURN, "Enter"},
      {SDLK_KP_ENTER, "Enter"},
      {SDLK_ESCAPE, "Escape"},
      {SDLK_w, "w"},
      {'W', "w"},
      {SDLK_p, "p"},
      {'E', "e"},
      {SDLK_1, "1"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(platform::keyName(code), name) << code;
}

TEST(KeyNames, PrintingKeysAreNamedByPosition) {
  struct Case {
    int keycode, scancode;
    const char* name;
  };
  // The keycodes a French keyboard sends from these positions.
  const Case cases[] = {
      {SDLK_z, SDL_SCANCODE_W, "w"},
      {SDLK_q, SDL_SCANCODE_A, "a"},
      {SDLK_a, SDL_SCANCODE_Q, "q"},
      {SDLK_COMMA, SDL_SCANCODE_M, "m"},
      {SDLK_AMPERSAND, SDL_SCANCODE_1, "1"},
      {SDLK_UP, SDL_SCANCODE_UP, "ArrowUp"},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, "Enter"},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, "Shift"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::keyName(c.keycode, c.scancode), c.name) << c.name;
  EXPECT_EQ(platform::keyCap("ArrowUp"), "ArrowUp");
  EXPECT_EQ(platform::keyCap("w").size(), 1u) << "a position shows the letter the layout prints there";
}
