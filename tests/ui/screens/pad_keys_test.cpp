// A pad as keys: the race and menu layouts, a key held by two controls, a release after the
// screen changed, and an unplugged pad letting go of everything.
#include "ui/screens/pad_keys.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using Keys = std::vector<PadKeys::Key>;

TEST(PadKeys, RaceAndMenuLayouts) {
  struct Case {
    const char* control;
    bool menu;
    const char* key;  // "" when the control does nothing there
  };
  const Case cases[] = {
      {"stickleft", false, "ArrowLeft"},
      {"dpright", false, "ArrowRight"},
      {"a", false, "ArrowUp"},
      {"rt", false, "ArrowUp"},
      {"b", false, "ArrowDown"},
      {"lt", false, "ArrowDown"},
      {"rb", false, "Shift"},
      {"lb", false, "Shift"},
      {"x", false, "e"},
      {"start", false, "Escape"},
      {"stickup", false, ""},
      {"back", false, ""},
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
  EXPECT_EQ(pad.control("a", true, false), (Keys{{"ArrowUp", true}}));
  EXPECT_TRUE(pad.control("rt", true, false).empty());
  EXPECT_TRUE(pad.control("a", false, false).empty());
  EXPECT_EQ(pad.control("rt", false, false), (Keys{{"ArrowUp", false}}));
}

TEST(PadKeys, ReleaseMatchesThePressWhateverIsOnScreenNow) {
  PadKeys pad;
  EXPECT_EQ(pad.control("a", true, true), (Keys{{"Enter", true}}));     // pressed "Race" in a menu
  EXPECT_EQ(pad.control("a", false, false), (Keys{{"Enter", false}}));  // let go in the countdown
  EXPECT_TRUE(pad.control("b", false, false).empty());                  // never pressed
}

TEST(PadKeys, UnpluggedPadLetsGoOfEverything) {
  PadKeys pad;
  pad.control("stickleft", true, false);
  pad.control("rt", true, false);
  pad.control("rb", true, false);
  EXPECT_EQ(pad.releaseAll(), (Keys{{"ArrowLeft", false}, {"ArrowUp", false}, {"Shift", false}}));
  EXPECT_TRUE(pad.releaseAll().empty());
  EXPECT_EQ(pad.control("stickleft", true, false), (Keys{{"ArrowLeft", true}}));
}

}  // namespace
}  // namespace ui
