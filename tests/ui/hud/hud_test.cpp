// The HUD on a real game: values in the countdown, in the race, after the finish and in a time
// trial; race messages; the item, pause and touch-pad buttons.
#include <gtest/gtest.h>

#include "../screens/presentation_rig.h"
#include "race/debug_handle.h"
#include "ui/hud/race_text.h"

namespace ui::testing {
namespace {

using overlay::Element;

// Adds to the presentation rig a way into a race through the menus, as a player goes, and a lookup
// of HUD elements by name.
struct HudRig : PresentationRig {
  explicit HudRig(RigOptions o = {}) : PresentationRig(o) {}
  // The result is dereferenced unchecked, so the name must be one the HUD has.
  Element& el(std::string_view name) { return *ui->hud().element(name); }
  // Label and value come out joined with nothing between them, which is why the tests expect texts
  // such as LAP1/3.
  std::string text(std::string_view name) { return deepText(el(name)); }
  // The action opens the track choice and the click on the track's name starts the game; two
  // frames then run before a test looks at anything.
  void start(const char* pickAction, const std::string& track) {
    ui->actions().act(pickAction);
    click(track);
    frames(2);
  }
};

TEST(Hud, CountdownShowsLapOneZeroClockAndZeroSpeed) {
  HudRig rig;
  rig.start("pick", "Sunny Circuit");
  ASSERT_EQ(rig.g().state().phase, race::Phase::count);
  // Ten frames are a sixth of a second: long enough for a text refresh, short enough that the
  // count still reads 3.
  rig.frames(10);
  EXPECT_FALSE(rig.el("hud").hidden());
  EXPECT_EQ(rig.text("lap"), "LAP1/3");
  EXPECT_EQ(rig.text("time"), "0:00.00");
  EXPECT_EQ(rig.text("spd"), "0km/h");
  EXPECT_EQ(rig.text("pos"), "5th/5");  // the player starts last
  EXPECT_TRUE(rig.el("count").hasClass("show"));
  EXPECT_EQ(rig.el("count").text(), "3");
  EXPECT_FALSE(rig.el("item").hidden());
  EXPECT_FALSE(rig.el("pause").hidden());
  EXPECT_TRUE(rig.el("pad").hidden());
  EXPECT_TRUE(rig.el("item").hasClass("fine"));
}

TEST(Hud, RaceValuesFollowTheKart) {
  HudRig rig;
  rig.start("pick", "Sunny Circuit");
  rig.g().debug()->skipCount();
  rig.frames(3);
  race::Kart& k = *rig.g().debug()->kart();

  // The values go straight into the kart and refreshHud is called by hand with no frame between,
  // so the simulation cannot change them before they are read.
  k.speed = -8;  // reversing reads 0, never negative
  k.driftT = 1.5f;
  k.boostT = 0.5f;
  k.shield = 2;
  k.item = race::ItemId::rocket;
  rig.ui->hud().refreshHud();
  rig.ui->hud().setSpeedLines(true);
  EXPECT_EQ(rig.text("spd"), "0km/h");
  EXPECT_TRUE(rig.el("charge").hasClass("c2"));
  EXPECT_FALSE(rig.el("charge").hasClass("c0"));
  EXPECT_TRUE(rig.el("boost").hasClass("on"));
  EXPECT_TRUE(rig.el("shield").hasClass("on"));
  EXPECT_TRUE(rig.el("lines").hasClass("on"));
  EXPECT_EQ(rig.el("item").text(), "🚀");
  EXPECT_TRUE(rig.el("item").hasClass("full"));

  // A second refresh on the same elements shows that classes set before are cleared again. A speed
  // of 25.2 reads 81, a scale of about 3.2; a factor of 3.6 would give 91.
  k.speed = 25.2f;
  k.driftT = 0;
  k.boostT = 0.05f;  // the label needs more than 0.05 s of boost
  k.shield = 0;
  k.item.reset();
  rig.ui->hud().refreshHud();
  EXPECT_EQ(rig.text("spd"), "81km/h");
  EXPECT_TRUE(rig.el("charge").hasClass("c0"));
  EXPECT_FALSE(rig.el("boost").hasClass("on"));
  EXPECT_FALSE(rig.el("shield").hasClass("on"));
  EXPECT_EQ(rig.el("item").text(), "");
  EXPECT_FALSE(rig.el("item").hasClass("full"));
  EXPECT_EQ(rig.text("time"), formatTime(rig.g().state().raceT));
}

TEST(Hud, TextsChangeOnlyAtTheRefreshInterval) {
  HudRig rig;
  rig.start("pick", "Sunny Circuit");
  rig.g().debug()->skipCount();
  rig.frames(8);
  // Find a refresh, then count frames of 1/60 s to the next one: the fifth (0.083 s).
  std::string shown = rig.text("time");
  // The limit of ten frames keeps a clock that never changes from looping for ever; the comparison
  // with raceT below then fails, because the race time has moved on.
  for (int i = 0; i < 10 && rig.text("time") == shown; ++i) rig.frame();
  shown = rig.text("time");
  EXPECT_EQ(shown, formatTime(rig.g().state().raceT));
  // A frame moves the race time by 0.017 s, more than the hundredth the text resolves, so an
  // unchanged text means that no refresh took place.
  for (int i = 0; i < 4; ++i) {
    rig.frame();
    EXPECT_EQ(rig.text("time"), shown) << i;
  }
  rig.frame();
  EXPECT_NE(rig.text("time"), shown);
  EXPECT_EQ(rig.text("time"), formatTime(rig.g().state().raceT));
}

TEST(Hud, AfterTheFinishLapStaysAtTheLastAndTheClockStopsAtTheFinishTime) {
  HudRig rig;
  rig.start("pick", "Sunny Circuit");
  rig.driveToFinish(2);
  ASSERT_EQ(rig.g().state().phase, race::Phase::done);
  rig.frames(10);
  EXPECT_EQ(rig.text("lap"), "LAP2/2");
  const std::string t1 = rig.text("time");
  EXPECT_EQ(t1, formatTime(rig.g().player()->finishT));
  rig.frames(10);
  EXPECT_EQ(rig.text("time"), t1) << "the rivals race on; the player's clock does not";
  // Shows that the race clock did run on; if the whole race had stopped, the unchanged text above
  // would prove nothing.
  EXPECT_GT(rig.g().state().raceT, rig.g().player()->finishT + 0.1);
  EXPECT_TRUE(rig.el("pause").hidden());
  EXPECT_TRUE(rig.el("item").hidden());
  EXPECT_FALSE(rig.el("hud").hidden());
}

TEST(Hud, TimeTrialHidesPositionAndItemButton) {
  HudRig rig;
  rig.start("trialpick", "Sunset Speedway");
  rig.frames(10);
  EXPECT_TRUE(rig.el("pos").hidden());
  EXPECT_TRUE(rig.el("item").hidden());
  EXPECT_FALSE(rig.el("pause").hidden());
  EXPECT_EQ(rig.text("lap"), "LAP1/3");
}

TEST(Hud, ARaceAgainstAGhostShowsItsNameAndTheGapAtTheLapLine) {
  HudRig rig;
  rig.start("trialpick", "Sunset Speedway");
  // The finished lap becomes the ghost that the next try races against, so one run has to be
  // completed first.
  rig.driveToFinish(1);
  rig.waitForResults();
  rig.click("Try again");
  rig.frames(10);
  ASSERT_NE(rig.g().opponentGhost(), nullptr);
  Element& ghost = rig.el("ghost");
  EXPECT_FALSE(ghost.hidden());
  EXPECT_EQ(rig.text("ghost"), "BEST");
  // The gap is handed in directly, without driving to the lap line. Negative means the player is
  // ahead, and each call must also drop the class that the opposite sign set.
  rig.ui->hud().ghostGap(-0.84);
  EXPECT_EQ(rig.text("ghost"), "BEST−0.84");
  EXPECT_TRUE(ghost.hasClass("ahead"));
  EXPECT_FALSE(ghost.hasClass("behind"));
  rig.ui->hud().ghostGap(1.2);
  EXPECT_TRUE(ghost.hasClass("behind"));
  EXPECT_FALSE(ghost.hasClass("ahead"));
  // The same HUD goes on into the next race, so the ghost shown a moment ago has to be hidden
  // again.
  rig.g().showMenu();
  rig.start("pick", "Sunny Circuit");
  EXPECT_TRUE(rig.el("ghost").hidden()) << "a race with rivals has no ghost";
}

TEST(Hud, SecondToastReplacesTheFirstAndStaysItsFullTime) {
  HudRig rig;
  rig.start("pick", "Sunny Circuit");
  // Toasts appear in the same element as the countdown digits, so the countdown is skipped first.
  rig.g().debug()->skipCount();
  rig.frames(3);
  Element& count = rig.el("count");
  rig.ui->hud().raceToast("LAP 2");
  EXPECT_TRUE(count.hasClass("show") && count.hasClass("small"));
  rig.wait(800);
  rig.ui->hud().raceToast("Spun out!");
  EXPECT_EQ(count.text(), "Spun out!");
  rig.wait(800);  // 1.6 s after the first: the second is still up
  EXPECT_TRUE(count.hasClass("show"));
  EXPECT_EQ(rig.ui->hud().countText(), "Spun out!");
  // Now 1150 ms after the second toast, while the check at 800 ms still found it. A hide timer
  // left over from the first toast would have fired by 1150 ms on its own clock, 350 ms into the
  // second, and failed that earlier check.
  rig.wait(350);
  EXPECT_FALSE(count.hasClass("show"));
  EXPECT_FALSE(count.hasClass("small"));
  EXPECT_EQ(rig.ui->hud().countText(), "");
}

TEST(Hud, ItemButtonFiresOnPressAndPauseOnClick) {
  HudRig rig;
  rig.start("pick", "Sunny Circuit");
  rig.g().debug()->skipCount();
  rig.frames(3);
  rig.g().debug()->kart()->item = race::ItemId::nitro;
  rig.frames(6);
  rig.press(&rig.el("item"));
  // Checked between press and release: the item must be gone before the finger lifts, whereas the
  // pause button below gets a whole click.
  EXPECT_FALSE(rig.g().debug()->kart()->item.has_value());
  rig.release(&rig.el("item"));
  rig.clickElement(&rig.el("pause"));
  EXPECT_EQ(rig.g().state().phase, race::Phase::paused);
}

TEST(Hud, TouchPadWithACoarsePointer) {
  HudRig rig({.coarsePointer = true});
  rig.start("pick", "Sunny Circuit");
  EXPECT_FALSE(rig.el("pad").hidden());
  EXPECT_FALSE(rig.el("item").hasClass("fine"));
  EXPECT_TRUE(rig.el("hud").hasClass("padded"));
  Element* left = rig.el("pad").findByAttr("data-pad", "left");
  Element* drift = rig.el("pad").findByAttr("data-pad", "drift");
  // Two fingers at once: steering and drifting.
  rig.press(left, 1);
  // The second argument is the pointer's id; each finger holds its own button, so this press must
  // not release the first.
  rig.press(drift, 2);
  EXPECT_TRUE(rig.g().controls().pad.left);
  EXPECT_TRUE(rig.g().controls().pad.drift);
  EXPECT_TRUE(left->hasClass("on"));
  // Sliding off a button lets it go.
  const overlay::Rect b = left->box();
  // The point lies 40 to the left of and 200 above the button's corner, outside its box, with the
  // finger still down.
  rig.ui->pointerMove(1, b.x - 40, b.y - 200);
  EXPECT_FALSE(rig.g().controls().pad.left);
  EXPECT_FALSE(left->hasClass("on"));
  // A cancelled touch gets no release, so the cancel itself has to let go of the button or the
  // kart would keep drifting.
  rig.ui->pointerCancel(2);
  EXPECT_FALSE(rig.g().controls().pad.drift);
  // Back to the menu: the pad hides.
  rig.g().showMenu();
  EXPECT_TRUE(rig.el("pad").hidden());
}

}  // namespace
}  // namespace ui::testing
