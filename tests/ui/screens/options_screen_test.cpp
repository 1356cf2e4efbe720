// The options screen on a headless game: every row applies at once, back goes where the screen
// was opened from, and a capture binds the next key (swapping on a conflict), is cancelled by
// Escape or the pad's Start, and refuses the keys the game keeps.
#include "ui/screens/options_screen.h"

#include <gtest/gtest.h>

#include "presentation_rig.h"
#include "ui/screens/menu_keys.h"

namespace ui {
namespace {

using testing::PresentationRig;

// A rig whose controls are found by attribute, since "+" and "-" stand on many rows and cannot be
// told apart by their text.
class OptionsRig : public PresentationRig {
 public:
  OptionsRig() {
    boot();
    layout();
  }
  OptionsScreen& options() { return ui->options(); }
  // Matches the row's name and the direction together. Toggles such as "vsync" have no direction
  // and are found with an empty `arg`. The result is null when the tab on screen has no such
  // control.
  overlay::Element* control(const std::string& opt, const std::string& arg = "") {
    return card()->findFirst([&](const overlay::Element& e) {
      return e.hasAttr("data-opt") && e.attr("data-opt") == opt && e.attr("data-arg") == arg;
    });
  }
  // A press may have rebuilt the card, so it is laid out and the control looked up anew each time;
  // an older pointer or box would be stale.
  bool pressControl(const std::string& opt, const std::string& arg = "") {
    layout();
    return clickElement(control(opt, arg));
  }
};

TEST(OptionsScreen, RowsApplyAtOnceAndClampAtTheirEnds) {
  OptionsRig rig;
  ASSERT_TRUE(rig.click("Options"));
  ASSERT_TRUE(rig.card()->hasClass("options"));
  ASSERT_TRUE(rig.pressControl("master", "-"));
  EXPECT_EQ(rig.g().settings().masterVolume, 90);
  // One step is ten: the first press goes from 90 back to 100 and the other four must change
  // nothing.
  for (int i = 0; i < 5; ++i) rig.pressControl("master", "+");
  EXPECT_EQ(rig.g().settings().masterVolume, 100) << "stops at its end";
  ASSERT_TRUE(rig.click("Picture"));
  rig.pressControl("quality", "+");
  EXPECT_EQ(rig.g().settings().quality, race::QualityChoice::high);
  rig.pressControl("vsync");
  EXPECT_FALSE(rig.g().settings().vsync);
  rig.pressControl("framecap", "+");
  EXPECT_EQ(rig.g().settings().frameCap, 30);
  ASSERT_TRUE(rig.click("Play"));
  rig.pressControl("autoaccel");
  EXPECT_TRUE(rig.g().settings().autoAccelerate);
  // No key is given as held, so the full throttle can come from the setting alone.
  EXPECT_EQ(rig.g().controls().readInput({}).throttle, 1.0f) << "in effect at once";
  ASSERT_TRUE(rig.click("Done"));
  EXPECT_TRUE(rig.find("Race")) << "back on the main menu";
}

TEST(OptionsScreen, CaptureBindsSwapsCancelsAndRefusesTheGamesKeys) {
  OptionsRig rig;
  ASSERT_TRUE(rig.click("Options"));
  ASSERT_TRUE(rig.click("Controls"));
  OptionsScreen& o = rig.options();
  // Started directly instead of by a click on the row; the card must still show that it waits for
  // a key.
  o.startCapture(race::Device::keyboard, race::Action::brake);
  EXPECT_TRUE(rig.find("Press a key…"));
  EXPECT_TRUE(o.captureKey("Tab")) << "taken, but not bound";
  EXPECT_TRUE(o.capturing());
  EXPECT_TRUE(o.captureKey("Escape"));
  EXPECT_FALSE(o.capturing()) << "Escape cancels";
  // Neither the refused Tab nor the cancel left a trace: the bindings equal a freshly made set.
  EXPECT_EQ(rig.g().settings().bindings, race::InputBindings());

  o.startCapture(race::Device::keyboard, race::Action::brake);
  // "w" is accelerate's key by default and ArrowDown is brake's. They trade places, so neither
  // action is left without a key.
  EXPECT_TRUE(o.captureKey("w"));
  EXPECT_EQ(rig.g().settings().bindings.actionFor(race::Device::keyboard, "w"), race::Action::brake);
  EXPECT_EQ(rig.g().settings().bindings.actionFor(race::Device::keyboard, "ArrowDown"), race::Action::accelerate)
      << "accelerate took brake's key in the swap";
  // False tells the caller that the key was not taken and may go on to others.
  EXPECT_FALSE(o.captureKey("q")) << "nothing waits any more";

  o.startCapture(race::Device::pad, race::Action::drift);
  EXPECT_TRUE(o.captureControl("start"));
  EXPECT_FALSE(o.capturing()) << "Start cancels";
  o.startCapture(race::Device::pad, race::Action::drift);
  EXPECT_TRUE(o.captureControl("y"));
  EXPECT_EQ(rig.g().settings().bindings.actionFor(race::Device::pad, "y"), race::Action::drift);

  // By now both the keyboard and the pad bindings have been changed, so the comparison below
  // covers the reset of both.
  ASSERT_TRUE(rig.click("Reset to defaults"));
  EXPECT_EQ(rig.g().settings().bindings, race::InputBindings());
}

TEST(OptionsScreen, FromThePauseCardBackGoesToThePauseCardAndEscapeToo) {
  OptionsRig rig;
  MenuKeys keys{rig.ui->screens(), rig.overlay->clicks()};
  // Goes past the menus to a race on the first track; the queued loads have to finish before there
  // is a race to pause.
  rig.g().startRace(0);
  rig.tasks.runUntilIdle();
  rig.g().pause();
  rig.layout();
  ASSERT_TRUE(rig.click("Options"));
  ASSERT_TRUE(rig.card()->hasClass("options"));
  EXPECT_TRUE(rig.uiHas("dim")) << "the race stays dimmed behind";
  keys.key("Tab", true);
  // True means the menus took the key, so a host would not hand it on to the game, where Escape
  // ends the pause.
  EXPECT_TRUE(keys.key("Escape", true)) << "Escape is the options' way back, not the race's resume";
  rig.layout();
  EXPECT_TRUE(rig.find("Keep racing"));
  EXPECT_EQ(rig.g().state().phase, race::Phase::paused);
}

TEST(HelpCard, SwitchesToTheDevicePickedUpWhileItIsUp) {
  OptionsRig rig;
  ASSERT_TRUE(rig.click("How to play"));
  EXPECT_NE(testing::deepText(*rig.card()).find("arrows or WASD."), std::string::npos);
  rig.ui->screens().setDevice({true, platform::PadFamily::playstation});
  rig.layout();
  EXPECT_NE(testing::deepText(*rig.card()).find("✕ or R2 to accelerate"), std::string::npos)
      << testing::deepText(*rig.card());
  // The pad's family stays the same and the flag alone changes, which is enough to bring back the
  // keyboard's texts.
  rig.ui->screens().setDevice({false, platform::PadFamily::playstation});
  rig.layout();
  EXPECT_NE(testing::deepText(*rig.card()).find("Press E"), std::string::npos);
  ASSERT_TRUE(rig.click("Got it"));
  // The help card is closed by now, so a change of device must leave the main menu as it is.
  rig.ui->screens().setDevice({true, platform::PadFamily::xbox});
  EXPECT_TRUE(rig.find("Race")) << "no help card pops up elsewhere";
}

}  // namespace
}  // namespace ui
