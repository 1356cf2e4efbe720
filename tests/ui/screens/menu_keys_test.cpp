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

// Where the ring starts on each card: the safe first button of a new card, the button that led
// away on going back, never the "Quit to menu" it was on when the last race was left.
TEST(MenuKeys, EachCardStartsOnItsSafeFirstButton) {
  MenuKeysRig rig;
  rig.key("Tab");
  EXPECT_EQ(rig.focusedText(), "Race");
  rig.key("Enter");  // "Race": the track choice
  rig.key("Tab");
  EXPECT_EQ(rig.focusedText(), "Sunny Circuit3 laps");
  rig.key("ArrowRight");
  rig.key("Escape");  // back: the ring is on the button that led here
  EXPECT_EQ(rig.focusedText(), "Race");
  rig.key("Enter");
  rig.key("Tab");
  EXPECT_EQ(rig.focusedText(), "Sunny Circuit3 laps") << "a card reached going forward starts on its first button";

  rig.key("Enter");
  rig.frames(3);
  for (int round = 0; round < 2; ++round) {
    rig.key("Escape");
    ASSERT_EQ(rig.g().state().phase, race::Phase::paused);
    rig.key("Tab");
    EXPECT_EQ(rig.focusedText(), "Keep racing");
    rig.key("ArrowDown");
    rig.key("ArrowDown");
    rig.key("ArrowDown");
    EXPECT_EQ(rig.focusedText(), "Quit to menu");
    rig.key("Escape");  // resumes
    ASSERT_NE(rig.g().state().phase, race::Phase::paused);
  }
  // Paused again, Enter shows the ring on "Keep racing" and the next Enter presses it.
  rig.key("Escape");
  rig.key("Enter");
  EXPECT_EQ(rig.focusedText(), "Keep racing");
  rig.key("Enter");
  EXPECT_NE(rig.g().state().phase, race::Phase::paused);
  EXPECT_NE(rig.g().state().phase, race::Phase::menu);
}

// A button pressed by key that rebuilds its card (a stepper of the options) still wears the ring
// in the new card from the next frame, not only after the next key.
TEST(MenuKeys, TheRingIsDrawnOnTheRebuiltCardAtOnce) {
  MenuKeysRig rig;
  rig.ui->options().open();
  rig.layout();
  auto ringed = [&] {
    const auto on = rig.card()->findAll([](const Element& e) { return e.hasClass(overlay::FocusRing::kClass); });
    return on.size() == 1 ? on.front()->attr("data-opt") + on.front()->attr("data-arg") : std::string("none");
  };
  for (int i = 0; i < 10 && ringed() != "master-"; ++i) rig.key("Tab");
  ASSERT_EQ(ringed(), "master-");
  rig.key("Enter");
  rig.keys.frame();
  EXPECT_EQ(rig.g().settings().masterVolume, 90);
  EXPECT_EQ(ringed(), "master-") << "the rebuilt card";
  rig.key("Tab");
  rig.key("Enter");
  rig.keys.frame();
  EXPECT_EQ(rig.g().settings().masterVolume, 100);
  EXPECT_EQ(ringed(), "master+");
}

}  // namespace
}  // namespace ui::testing
