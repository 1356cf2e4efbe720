// A pad as keys in the menus: the layout (nothing in a race, which reads the bindings), a key
// held by two controls, a release after the screen changed, and an unplugged pad letting go of
// everything.
#include "ui/screens/pad_keys.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using Keys = std::vector<PadKeys::Key>;

TEST(PadKeys, MenuLayoutAndNothingInARace) {
  struct Case {
    const char* control;
    bool menu;
    const char* key;  // "" when the control does nothing there
  };
  const Case cases[] = {
      {"stickleft", false, ""},
      {"a", false, ""},
      {"start", false, ""},
      {"stickleft", true, "ArrowLeft"},
      {"dpright", true, "ArrowRight"},
      {"stickup", true, "ArrowUp"},
      {"dpdown", true, "ArrowDown"},
      {"a", true, "Enter"},
      {"b", true, "Escape"},
      {"start", true, "Escape"},
      {"rt", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + (c.menu ? " in a menu" : " in a race"));
    PadKeys pad;
    const Keys down = pad.control(c.control, true, c.menu);
    const Keys up = pad.control(c.control, false, c.menu);
    if (*c.key) {
      EXPECT_EQ(down, (Keys{{c.key, true}}));
      EXPECT_EQ(up, (Keys{{c.key, false}}));
    } else {
      EXPECT_TRUE(down.empty());
      EXPECT_TRUE(up.empty());
    }
  }
}

TEST(PadKeys, KeyHeldByTwoControlsIsReleasedByTheLast) {
  PadKeys pad;
  EXPECT_EQ(pad.control("dpleft", true, true), (Keys{{"ArrowLeft", true}}));
  EXPECT_TRUE(pad.control("stickleft", true, true).empty());
  EXPECT_TRUE(pad.control("dpleft", false, true).empty());
  EXPECT_EQ(pad.control("stickleft", false, true), (Keys{{"ArrowLeft", false}}));
}

TEST(PadKeys, ReleaseMatchesThePressWhateverIsOnScreenNow) {
  PadKeys pad;
  EXPECT_EQ(pad.control("a", true, true), (Keys{{"Enter", true}}));     // pressed "Race" in a menu
  EXPECT_EQ(pad.control("a", false, false), (Keys{{"Enter", false}}));  // let go in the countdown
  EXPECT_TRUE(pad.control("b", false, false).empty());                  // never pressed
}

TEST(PadKeys, UnpluggedPadLetsGoOfEverything) {
  PadKeys pad;
  pad.control("stickleft", true, true);
  pad.control("dpup", true, true);
  pad.control("a", true, true);
  EXPECT_EQ(pad.releaseAll(), (Keys{{"ArrowLeft", false}, {"ArrowUp", false}, {"Enter", false}}));
  EXPECT_TRUE(pad.releaseAll().empty());
  EXPECT_EQ(pad.control("stickleft", true, true), (Keys{{"ArrowLeft", true}}));
}

}  // namespace
}  // namespace ui
