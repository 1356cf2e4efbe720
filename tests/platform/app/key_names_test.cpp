// Keys reach the game by name; letters do not depend on Shift or Caps Lock.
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
