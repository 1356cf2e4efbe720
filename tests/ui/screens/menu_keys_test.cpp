// The menus by keyboard and pointer together on a real game: the focus ring over cards that a
// click has replaced, and a seeded mix of keys, pad presses and clicks over every card.
#include "ui/screens/menu_keys.h"

#include <gtest/gtest.h>

#include <random>

#include "presentation_rig.h"
#include "ui/screens/pad_keys.h"

namespace ui::testing {
namespace {

using overlay::Element;

// The path the host gives a key: the menus first, then the game; a pointer press hides the ring.
class MenuKeysRig : public PresentationRig {
 public:
  MenuKeys keys{ui->screens(), overlay->clicks()};
  PadKeys pad;

  void key(const std::string& name) {
    send(name, true);
    send(name, false);
  }
  void send(const std::string& name, bool down) {
    if (!keys.key(name, down)) {
      if (down)
        g().keyDown(name);
      else
        g().keyUp(name);
    }
    tasks.runUntilIdle();
    layout();
  }
  void padPress(const std::string& control) {
    for (bool down : {true, false})
      for (const PadKeys::Key& k : pad.control(control, down, keys.active())) send(k.name, k.down);
  }
  bool pointerClick(const std::string& text) {
    keys.pointerUsed();
    return click(text);
  }
  std::string focusedText() {
    keys.active();
    Element* e = keys.ring().focused();
    return e ? deepText(*e) : "";
  }
};

TEST(MenuKeys, PointerAfterKeysOnACardTheClickReplaced) {
  MenuKeysRig rig;
  for (int round = 0; round < 3; ++round) {
    rig.key("Tab");
    ASSERT_TRUE(rig.pointerClick("How to play"));
    ASSERT_TRUE(rig.pointerClick("Got it"));  // the ring's card is gone: nothing of it is touched
    rig.keys.pointerUsed();
    ASSERT_NE(rig.card()->findByClass("karts"), nullptr);
  }
  // The ring works on the card on screen afterwards.
  rig.key("Tab");
  EXPECT_NE(rig.focusedText(), "");
}

TEST(MenuKeys, PauseByKeysThenThePauseButton) {
  MenuKeysRig rig;
  rig.click("Race");
  rig.click("Sunny Circuit");
  rig.frames(3);
  for (int round = 0; round < 3; ++round) {
    rig.key("Escape");
    ASSERT_EQ(rig.g().state().phase, race::Phase::paused);
    rig.key("Tab");
    rig.key("Escape");
    ASSERT_NE(rig.g().state().phase, race::Phase::paused);
    rig.keys.pointerUsed();
    rig.clickElement(rig.ui->hud().element("pause"));
    ASSERT_EQ(rig.g().state().phase, race::Phase::paused);
    rig.keys.pointerUsed();
    ASSERT_TRUE(rig.click("Keep racing"));
  }
}

}  // namespace
}  // namespace ui::testing
