// The daily and season views and the menu bar, driven through the panel's own clicks.
#include "meta/model/season_calendar.h"
#include "panel_rig.h"

namespace meta::testing {
namespace {

// Adds nothing to the rig beyond a name for this group of tests. Each test calls `start` before it
// uses the panel, and settings the panel should find are put in place before that.
class DailySeason : public PanelRig {};

TEST_F(DailySeason, TakingTheGiftAddsGemsSeasonPointsAndMarksTheDayDone) {
  start("2027-01-20");  // winter
  panel->open("daily");
  EXPECT_EQ(opens, 1);
  // The button is found by its text, so the click takes the same way through the panel as a
  // player's. The gift brings 10 gems and also 5 season points.
  ASSERT_TRUE(click("Claim today's gift"));
  EXPECT_EQ(panel->store->s.gems, 10);
  EXPECT_EQ(progress().pts, 5);
  EXPECT_EQ(panel->toasts().front(), "+10 gems");
  EXPECT_NE(find("Claimed today. Come back tomorrow!"), nullptr);
  EXPECT_EQ(find("Claim today's gift"), nullptr);
  const auto days = ui->root().findAll([](const overlay::Element& e) { return e.hasClass("lm-day"); });
  ASSERT_EQ(days.size(), 7u);
  EXPECT_TRUE(days[0]->hasClass("done"));
  EXPECT_FALSE(days[1]->hasClass("done"));
  // A second take the same day (a repeated click) gives nothing more.
  act("take-daily");
  // The action was sent directly, since the button is gone after the first claim. The refusal
  // therefore cannot rest on the button being hidden.
  EXPECT_EQ(panel->store->s.gems, 10);
  EXPECT_EQ(panel->store->s.daily.total, 1);
}

TEST_F(DailySeason, AfterTheSeventhGiftAllDaysAreDone) {
  start("2027-01-20");
  // Six gifts taken, the last one yesterday, which makes the seventh the one ready today.
  panel->store->s.daily = {"2027-01-19", 6, 6, Json::object()};
  panel->open("daily");
  const auto ready = ui->root().findAll([](const overlay::Element& e) { return e.hasClass("now"); });
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0]->children().front()->text(), "Day 7");
  ASSERT_TRUE(click("Claim today's gift"));
  EXPECT_EQ(panel->store->s.gems, 60);
  const auto done =
      ui->root().findAll([](const overlay::Element& e) { return e.hasClass("lm-day") && e.hasClass("done"); });
  // Taking the seventh gift wraps the step back to 0. The view must still show a full week today,
  // not an empty one.
  EXPECT_EQ(done.size(), 7u);
  EXPECT_NE(find("Claimed today. Come back tomorrow!"), nullptr);
}

TEST_F(DailySeason, AutoDailyOpensOnlyWhenTheGiftIsReadyAndTheGameIsNotInDebugMode) {
  start();
  panel->autoDaily();
  EXPECT_EQ(panel->tab, "daily");
  EXPECT_TRUE(panel->isOpen());
  act("take-daily");
  // The panel has to be closed first, otherwise the check after the second `autoDaily` would find
  // it still open from before.
  panel->close();
  panel->autoDaily();
  EXPECT_FALSE(panel->isOpen()) << "the gift was taken today";
}

TEST_F(DailySeason, DebugModeKeepsTheDailyViewShut) {
  // The gift is ready in this test, so the flag alone keeps the view shut.
  kv.set("skidlark.debug", "1");
  start();
  panel->autoDaily();
  EXPECT_FALSE(panel->isOpen());
}

TEST_F(DailySeason, LastDayOfASeasonSaysOneDayInTheBarAndTheHero) {
  start("2026-11-30");  // autumn's last day, after Halloween
  ASSERT_TRUE(panel->season);
  // Today is included in the count, so the last day is 1 and not 0. Both the bar and the season
  // view must then use the singular "day".
  EXPECT_EQ(panel->season->daysLeft, 1);
  auto bar = panel->menuBar();
  EXPECT_NE(bar->findByText("Golden leaves are falling · 1 day left"), nullptr);
  panel->open("season");
  EXPECT_NE(find("1 day left · 0 season points"), nullptr);
}

TEST_F(DailySeason, ClaimAllTakesFreeBeforeGoldTierByTier) {
  start("2027-01-20");
  panel->points(30);  // tiers 1 (10) and 2 (25): free 1, free 2, gold 2
  EXPECT_EQ(panel->toasts().back(), "Winter reward ready! Open the season to claim it.");
  panel->open("season");
  // One entry for each of the three rewards ready to claim.
  EXPECT_EQ(texts("lm-mini").size(), 3u);
  ASSERT_TRUE(click("Claim all rewards"));
  // The store counts tiers from 0, so tiers 1 and 2 appear as 0 and 1. The gems come from the two
  // free rewards of 20 each.
  EXPECT_EQ(progress().free, (std::vector<int>{0, 1}));
  EXPECT_EQ(progress().prem, (std::vector<int>{1}));
  EXPECT_EQ(panel->store->s.gems, 20 + 20);
  // Claiming everything ends with one closing message as the latest toast.
  EXPECT_EQ(panel->toasts().back(), "All rewards claimed!");
  EXPECT_EQ(find("Claim"), nullptr);
  EXPECT_EQ(find("Claim all rewards"), nullptr);
}

TEST_F(DailySeason, ClaimingOneRewardTwiceGivesItOnce) {
  start("2027-01-20");
  // Exactly 10 points reach the first tier, leaving a single reward ready.
  panel->points(10);
  panel->open("season");
  EXPECT_EQ(find("Claim all rewards"), nullptr) << "shown only from two claimable rewards";
  // The argument names the tier counted from 0 and the column, here the free one. Both actions are
  // sent directly, so the second arrives although the reward is already claimed.
  act("claim", "0:f");
  act("claim", "0:f");
  EXPECT_EQ(panel->store->s.gems, 20);
  EXPECT_EQ(panel->toasts().back(), "+20 gems");
  EXPECT_EQ(panel->toasts().size(), 2u);  // the reward-ready toast and one "+20 gems"
}

TEST_F(DailySeason, AFreshSeasonShowsAnEmptyBarAndNoClaim) {
  start("2027-01-20");
  panel->open("season");
  EXPECT_EQ(find("Claim"), nullptr);
  // Boxes are worked out by an update, so the width below means nothing without this call.
  ui->update(0);
  const overlay::Element* fill = ui->root().findByClass("lm-bar-fill");
  ASSERT_NE(fill, nullptr);
  // With no points the fill has no width at all, not even a sliver.
  EXPECT_EQ(fill->box().w, 0.0f);
}

TEST_F(DailySeason, NextEventTomorrowIsOneDay) {
  start("2026-12-29");
  panel->open("season");
  const overlay::Element* next = ui->root().findByClass("lm-next");
  ASSERT_NE(next, nullptr);
  // One day left is written in the singular here as well.
  EXPECT_EQ(next->text(), "Next event: New Year in 1 day.");
}

TEST_F(DailySeason, MenuBarShowsBadgeReadyGiftAndGemsWithSeparators) {
  start("2027-01-20");
  setGems(12345);
  panel->points(30);
  auto bar = panel->menuBar();
  const overlay::Element* badge = bar->findByClass("lm-badge");
  ASSERT_NE(badge, nullptr);
  // The badge counts claimable rewards: 30 points give two free ones and one gold.
  EXPECT_EQ(badge->text(), "3");
  EXPECT_NE(bar->findByText("12,345"), nullptr);
  EXPECT_NE(bar->findByClass("lm-dot"), nullptr);
  EXPECT_NE(bar->findByClass("ready"), nullptr);
  EXPECT_NE(bar->findByText("Winter"), nullptr);
}

TEST_F(DailySeason, WithoutASeasonThereIsNoSeasonButtonAndTheViewSaysSo) {
  start("2032-02-29");  // a leap day: winter ends on 28 February and spring starts in March
  EXPECT_FALSE(panel->season);
  auto bar = panel->menuBar();
  EXPECT_EQ(bar->findByClass("lm-season"), nullptr);
  // Points earned outside a season are dropped, and no empty season entry is made in the record.
  panel->points(50);
  EXPECT_TRUE(panel->store->s.seasons.empty());
  panel->open("season");
  EXPECT_NE(find("No season is running right now."), nullptr);
}

TEST_F(DailySeason, ClosingByBackdropOrButtonCallsTheGameOnce) {
  start();
  panel->open("shop");
  // Changing tabs while the panel is open does not count as opening it again.
  panel->open("daily");
  EXPECT_EQ(opens, 1) << "only opening from hidden tells the game";
  // The click reports as handled although nothing changes: the box takes it, so it does not go on
  // to the backdrop and close the panel.
  ASSERT_TRUE(
      ui->clicks().dispatch(find("A gift every day you play. Day 7 is the big one, then the week starts again.")));
  EXPECT_TRUE(panel->isOpen()) << "a click inside the box is not a click on the backdrop";
  // The panel's root is the backdrop itself.
  ASSERT_TRUE(ui->clicks().dispatch(panel->root));
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(closes, 1);
  // Closing also removes the view's elements, so pointers found earlier must not be used
  // afterwards.
  EXPECT_TRUE(panel->root->children().empty());
  panel->open("daily");
  ASSERT_TRUE(click("×"));
  // The panel was opened a second time, so this is the second close and each way of closing has
  // been counted once.
  EXPECT_EQ(closes, 2);
}

TEST_F(DailySeason, ThePointerPressesThePanelsButtonsAndNeverTheScreenUnderIt) {
  // A game screen button covering the window, as the main menu's card lies under the panel.
  int screenClicks = 0;
  // Counts the clicks that get through to the screen. It is appended before the panel starts and
  // fills the whole window, so any press the panel lets pass would land on it.
  auto cover = overlay::el("button", {.attrs = {{"data-screen", "menu"}}});
  cover->setStyle(overlay::Style().absolute().left(0).top(0).width(overlay::pct(100)).height(overlay::pct(100)));
  ui->root().append(std::move(cover));
  ui->clicks().on({"data-screen"}, [&](overlay::Element&, const std::string&) { ++screenClicks; });
  start("2027-01-20");
  panel->open("daily");
  // Lays the page out first, because the pointer is matched against boxes that an earlier press
  // may have changed. Press and release share one point, and the queued work is finished before
  // the test looks at the result.
  const auto press = [&](float x, float y) {
    ui->update(0);
    ui->pointerDown(x, y);
    ui->pointerUp(x, y);
    tasks.runUntilIdle();
  };
  ui->update(0);
  overlay::Element* claim = find("Claim today's gift");
  ASSERT_NE(claim, nullptr);
  const overlay::Rect b = claim->box();
  press(b.x + b.w / 2, b.y + b.h / 2);
  EXPECT_EQ(panel->store->s.gems, 10);
  // Inside the box but on no button: nothing happens.
  ui->update(0);
  overlay::Element* line = find("A gift every day you play. Day 7 is the big one, then the week starts again.");
  ASSERT_NE(line, nullptr);
  // Four pixels in from the corner of the text, which is inside the box but away from its buttons.
  press(line->box().x + 4, line->box().y + 4);
  EXPECT_TRUE(panel->isOpen());
  // The backdrop closes the panel.
  press(3, 3);
  EXPECT_FALSE(panel->isOpen());
  // None of the three presses reached the screen, not even the one that closed the panel.
  EXPECT_EQ(screenClicks, 0);
  // Once it is closed, the screen under it takes the pointer again.
  press(3, 3);
  EXPECT_EQ(screenClicks, 1);
}

TEST_F(DailySeason, EscapeClosesThePanelAndKeysDoNotReachTheGameWhileItIsOpen) {
  start();
  // False means the key was not taken and is left to the game, as it should be while the panel is
  // closed.
  EXPECT_FALSE(panel->key("ArrowUp", true));
  panel->open("season");
  // An open panel takes an ordinary key without acting on it, which keeps it from the game.
  EXPECT_TRUE(panel->key("e", true));
  EXPECT_FALSE(panel->key("ArrowUp", true)) << "the focus keys move the ring over the open view";
  EXPECT_TRUE(panel->key("Escape", true));
  EXPECT_FALSE(panel->isOpen());
}

TEST_F(DailySeason, SwatchesArePaintedOnceAtTheDisplayRatioUpToTwo) {
  // Set before the start, so the swatches are painted with it. A ratio of 3 is held at 2: the
  // emblem is 88 * 2 = 176 pixels wide and not 264.
  devicePixelRatio = 3;
  start("2027-01-20");
  panel->points(30);
  panel->open("season");
  const overlay::Element* emblem = ui->root().findByAttr("data-swatch-season", "winter");
  ASSERT_NE(emblem, nullptr);
  ASSERT_NE(emblem->image(), nullptr);
  EXPECT_EQ(emblem->image()->width(), 88 * 2);
  const overlay::Element* look = ui->root().findByAttr("data-swatch-look", "winter-kart-deluxe");
  ASSERT_NE(look, nullptr);
  ASSERT_NE(look->image(), nullptr);
  EXPECT_EQ(look->image()->width(), 56 * 2);
}

// The season's effect follows the player's reduced motion at once (the rig starts with the
// system asking for it).
TEST_F(DailySeason, TheSeasonsEffectFollowsReducedMotionAtOnce) {
  start("2027-01-20");
  ASSERT_TRUE(panel->fx->off());
  panel->setReducedMotion(false);
  // The change takes effect inside the setter: winter's snow already has particles, without
  // reopening the panel or running an update.
  EXPECT_EQ(panel->fx->kind(), "snow");
  EXPECT_FALSE(panel->fx->particles().empty());
  panel->setReducedMotion(true);
  EXPECT_TRUE(panel->fx->off());
}

}  // namespace
}  // namespace meta::testing
