// Finishing races: records, wins and cups, the results cards of each mode, the cup from its
// first race to the standings, and the record found again after a restart.
#include <gtest/gtest.h>

#include "presentation_rig.h"
#include "race/debug_handle.h"
#include "ui/hud/race_text.h"

namespace ui::testing {
namespace {

using overlay::Element;

// Keeps the points in call order, so a test can check both how many awards came and which came
// last.
class RecordingMeta final : public race::GameMeta {
 public:
  void points(int n) override { log.push_back(n); }
  std::vector<int> log;
};

// The names come in the order of the rows on the card, so index 0 is first place. Each row must
// have a "name" element, as its text is read without a check.
std::vector<std::string> rowNames(Element& card) {
  std::vector<std::string> names;
  for (Element* r : card.findAll([](const Element& e) { return e.hasClass("res"); }))
    names.push_back(r->findByClass("name")->text());
  return names;
}

// The first run meets an empty save and so must set the record. Before the second, records are
// planted that settle its outcome whatever the autopilot's pace: a best of 1 s that it cannot beat
// and a lap record of 1000 s that it will.
TEST(TimeTrial, FirstRunIsANewBestSlowerRunIsNotButMayLowerTheLap) {
  PresentationRig rig;
  rig.click("⏱️ Time Trial");
  rig.raceTrack("Sunny Circuit", 2);
  Element* card = rig.card();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->hasClass("trial"));
  EXPECT_EQ(card->findByClass("title")->text(), "New best!");
  const double t = rig.g().debug()->kart()->finishT;
  EXPECT_EQ(card->findByClass("big")->text(), formatTime(t));
  auto chips = card->findAll([](const Element& e) { return e.hasClass("chip"); });
  ASSERT_EQ(chips.size(), 2u);
  EXPECT_EQ(chips[0]->findByClass("cap")->text(), "Lap 1");
  const auto& laps = rig.g().state().lapTimes;
  // Equal laps are both marked: with 30.0 and 30.0 each comparison holds, while with 31.0 and 30.0
  // only the second chip is fast.
  EXPECT_EQ(chips[0]->hasClass("fast"), laps[0] <= laps[1]);
  EXPECT_EQ(chips[1]->hasClass("fast"), laps[1] <= laps[0]);
  // Compared exactly, so the save must hold the finish time itself and not the rounded text on the
  // card.
  EXPECT_EQ(rig.g().save().best.at("Sunny Circuit"), t);
  EXPECT_EQ(rig.g().save().wins.value_or(0), 0);  // a time trial never counts a win
  EXPECT_NE(card->findByText("Try again"), nullptr);

  // A slower run with a faster lap: "Finished!", the best stays, the lap record drops.
  rig.g().debug()->save().best["Sunny Circuit"] = 1.0;
  rig.g().debug()->save().bestLap["Sunny Circuit"] = 1000.0;
  ASSERT_TRUE(rig.click("Try again"));
  rig.frames(2);
  EXPECT_EQ(rig.g().state().mode, race::Mode::trial);
  // The lap count is set again here, as driveToFinish() would otherwise use its default of one
  // lap.
  rig.driveToFinish(2);
  rig.waitForResults();
  EXPECT_EQ(rig.card()->findByClass("title")->text(), "Finished!");
  EXPECT_EQ(rig.g().save().best.at("Sunny Circuit"), 1.0);
  EXPECT_LT(rig.g().save().bestLap.at("Sunny Circuit"), 1000.0);
}

// The finishing place is left to the race: the test reads it from the row marked "me" and derives
// the title, the win count and the menu line from it. It therefore holds for a win as well as for
// a fifth place.
TEST(RaceCard, RowsInFinishOrderWithTimesOrDashesAndTheTitleForThePlace) {
  PresentationRig rig;
  rig.click("Race");
  rig.raceTrack("Sunny Circuit");
  Element* card = rig.card();
  ASSERT_TRUE(card && card->hasClass("race"));
  const auto& karts = rig.g().debug()->karts();
  // Rows follow the standings at the player's finish.
  auto rows = card->findAll([](const Element& e) { return e.hasClass("res"); });
  ASSERT_EQ(rows.size(), 5u);
  int place = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->findByClass("place")->text(), ordinal(static_cast<int>(i) + 1));
    const bool me = rows[i]->hasClass("me");
    if (me) place = static_cast<int>(i) + 1;
    // Comparing the two booleans checks both directions: the player's row says "You", and no
    // rival's row does.
    EXPECT_EQ(rows[i]->findByClass("name")->text() == "You", me);
    const std::string time = rows[i]->findByClass("t")->text();
    // Karts are matched to rows by name, so the test relies on no two karts sharing one.
    const auto kart = std::find_if(karts.begin(), karts.end(),
                                   [&](auto* k) { return k->name == rows[i]->findByClass("name")->text(); });
    ASSERT_NE(kart, karts.end());
    // No frame runs between the card's appearance and this check, so the karts are still as they
    // were when waitForResults() stopped.
    EXPECT_EQ(time, (*kart)->finished ? formatTime((*kart)->finishT) : "—");
    EXPECT_EQ(rows[i]->findByClass("pts"), nullptr);  // no cup points outside a cup
  }
  // Zero would mean that no row was marked as the player's.
  ASSERT_GT(place, 0);
  EXPECT_EQ(card->findByClass("title")->text(), raceTitle(place));
  EXPECT_EQ(card->findByClass("sub2")->text(), "Sunny Circuit");
  EXPECT_NE(card->findByText("Race again"), nullptr);
  EXPECT_NE(card->findByText("Menu"), nullptr);
  // An absent win count reads as 0, which is what a fresh save gives after any place but the
  // first.
  EXPECT_EQ(rig.g().save().wins.value_or(0), place == 1 ? 1 : 0);
  EXPECT_TRUE(rig.g().save().best.count("Sunny Circuit"));
  // The HUD stays under the card; the buttons are gone.
  EXPECT_FALSE(rig.ui->hud().element("hud")->hidden());
  EXPECT_TRUE(rig.ui->hud().element("pause")->hidden());
  EXPECT_TRUE(rig.ui->hud().element("item")->hidden());

  ASSERT_TRUE(rig.click("Menu"));
  EXPECT_EQ(rig.g().state().phase, race::Phase::menu);
  // One is singular and zero plural: "1 win" but "0 wins".
  EXPECT_NE(rig.find(place == 1 ? "1 win · 0 cups" : "0 wins · 0 cups"), nullptr);
  ASSERT_TRUE(rig.click("Race"));
  EXPECT_NE(rig.find("Best " + formatTime(rig.g().save().best.at("Sunny Circuit"))), nullptr);
}

// The trophy belongs to first place, and the exclamation mark stops after third.
TEST(RaceCard, TitlesForEachPlace) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "🏆 You win!"}, {2, "2nd place!"}, {3, "3rd place!"}, {4, "4th place"}, {5, "5th place"}};
  for (const auto& [place, text] : cases) EXPECT_EQ(raceTitle(place), text);
}

// Forces the order of finish by rewriting the rivals' lap counts, then lets exactly one of them
// finish in the delay before the card. This shows that the times on the card are those known when
// it appears, not at the player's own finish.
TEST(RaceCard, UnfinishedRivalsShowADashAndRivalsFinishingWithinTheDelayShowTheirTime) {
  PresentationRig rig;
  rig.click("Race");
  rig.click("Sunny Circuit");
  rig.frames(2);
  race::DebugHandle& debug = *rig.g().debug();
  debug.setLaps(1);
  debug.skipCount();
  rig.frames(2);
  // The player finishes first: the rivals are held far behind.
  for (auto& r : rig.g().debug()->rivals()) r->laps = -5;
  debug.setAuto(true);
  // Does the work of driveToFinish() by hand, because the rivals must be held back again after
  // every simulated second.
  for (int i = 0; i < 400 && rig.g().state().phase != race::Phase::done; ++i) {
    debug.sim(1);
    // Takes back any lap gained in that second: -4 returns to -5, while a lower count such as -6
    // stays.
    for (auto& r : rig.g().debug()->rivals()) r->laps = std::min(r->laps, -5);
  }
  ASSERT_EQ(rig.g().state().phase, race::Phase::done);
  // One rival crosses the line within the 1.6 s; the others keep racing.
  race::Kart& quick = *rig.g().debug()->rivals()[2];
  // Set before waitForResults(), whose frames are the only time this rival has to reach the line.
  quick.laps = rig.g().state().raceLaps;
  rig.waitForResults();
  Element* card = rig.card();
  ASSERT_TRUE(card->hasClass("race"));
  EXPECT_EQ(card->findByClass("title")->text(), "🏆 You win!");
  auto rows = card->findAll([](const Element& e) { return e.hasClass("res"); });
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[0]->hasClass("me"));
  int dashes = 0, timed = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::string t = rows[i]->findByClass("t")->text();
    if (rows[i]->findByClass("name")->text() == quick.name) {
      EXPECT_EQ(t, formatTime(quick.finishT));
      ++timed;
    } else {
      EXPECT_EQ(t, "—");
      ++dashes;
    }
  }
  // With the player's row, one timed and three dashed make up the five. A count of 0 here would
  // mean the rival's name was not on the card.
  EXPECT_EQ(timed, 1);
  EXPECT_EQ(dashes, 3);
  // Compared without value_or, so an absent count fails too.
  EXPECT_EQ(rig.g().save().wins, 1);
}

// Keeps its own tally while the cup runs: each card's row order gives the places, the places give
// the points, and the sums are held against the final standings. As the tally uses cupPointsFor()
// like the expected "+" texts, it checks the adding up and not the size of the awards.
TEST(Cup, ThreeRacesThenStandingsWithPointsWinsAndCups) {
  PresentationRig rig({.boot = false});
  RecordingMeta meta;
  race::ViewObjects view;
  // The meta layer's `points` calls are recorded: rebuild the game with a meta hook.
  view.camera = &rig.cameraNode;
  view.render = &rig.render;
  race::GameHooks hooks = rig.ui->hooks();
  hooks.sound = &rig.sound;
  hooks.meta = &meta;
  // Follows the order of boot(): construct with the hooks, attach, start, run the tasks, lay out.
  // The rig was made without a boot, so no earlier game is replaced.
  rig.game = std::make_unique<race::Game>(race::GameDeps{rig.tasks, rig.clock, rig.stage, rig.models, &rig.store,
                                                         rig.scene.root.get(), view, hooks, &rig.random, false});
  rig.ui->attach(*rig.game);
  rig.game->start(1100, 800);
  rig.tasks.runUntilIdle();
  rig.layout();

  ASSERT_TRUE(rig.click("🏆 Grand Prix"));
  const std::vector<std::string> tracks = {"Sunny Circuit", "Sunset Speedway", "Night Ring"};
  std::map<std::string, int> expected;
  int wins = 0;
  for (int round = 0; round < 3; ++round) {
    rig.frames(2);
    ASSERT_EQ(rig.g().state().mode, race::Mode::gp);
    ASSERT_EQ(rig.g().track()->def.name, tracks[static_cast<std::size_t>(round)]);
    rig.driveToFinish();
    rig.waitForResults();
    Element* card = rig.card();
    ASSERT_TRUE(card && card->hasClass("race"));
    EXPECT_EQ(card->findByClass("sub2")->text(),
              tracks[static_cast<std::size_t>(round)] + " · Race " + std::to_string(round + 1) + " of 3");
    const auto names = rowNames(*card);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // A name not seen before starts at 0 in the map. Row index 0 is place 1, hence the + 1.
      expected[names[i]] += race::cupPointsFor(static_cast<int>(i) + 1);
      auto rows = card->findAll([](const Element& e) { return e.hasClass("res"); });
      EXPECT_EQ(rows[i]->findByClass("pts")->text(), "+" + std::to_string(race::cupPointsFor(static_cast<int>(i) + 1)));
    }
    if (names.front() == "You") ++wins;
    // Rounds 0 and 1 lead on to another race; after round 2 the button opens the standings
    // instead.
    if (round < 2) {
      ASSERT_TRUE(rig.click("Next race"));
    } else {
      ASSERT_TRUE(rig.click("See the cup"));
    }
  }
  Element* standings = rig.card();
  ASSERT_TRUE(standings->hasClass("cup"));
  auto rows = standings->findAll([](const Element& e) { return e.hasClass("res"); });
  ASSERT_EQ(rows.size(), 5u);
  // Starts high so that the first row passes; after that each row may equal the one above but not
  // exceed it, which allows ties.
  int lastPoints = 1000, place = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string name = rows[i]->findByClass("name")->text();
    EXPECT_EQ(rows[i]->findByClass("pts")->text(), std::to_string(expected[name]) + " pts");
    EXPECT_LE(expected[name], lastPoints);
    lastPoints = expected[name];
    if (name == "You") place = static_cast<int>(i) + 1;
  }
  EXPECT_EQ(standings->findByClass("title")->text(),
            place == 1 ? "🏆 Grand Prix champion!" : ordinal(place) + " in the Grand Prix");
  EXPECT_EQ(rig.g().save().wins.value_or(0), wins);
  EXPECT_EQ(rig.g().save().cups.value_or(0), place == 1 ? 1 : 0);
  // The cup is already over while its standings show, before the player leaves the card.
  EXPECT_FALSE(rig.g().state().gp.has_value());
  // One award for each of the three races, and a fourth of 10 points, coming last, only when the
  // player wins the cup.
  EXPECT_EQ(meta.log.size(), place == 1 ? 4u : 3u);
  if (place == 1) {
    EXPECT_EQ(meta.log.back(), 10);
  }

  ASSERT_TRUE(rig.click("Race the cup again"));
  rig.frames(2);
  // Must stop the test on failure, since the next lines read through the optional.
  ASSERT_TRUE(rig.g().state().gp.has_value());
  EXPECT_EQ(rig.g().state().gp->round, 0);
  EXPECT_TRUE(rig.g().state().gp->points.empty());
}

// Dash and Zap tie on 10, and Dash stays ahead because it was passed in first; You moves up from
// second with 12. The second half goes through the quit dialog twice, once for each answer.
TEST(Cup, StandingsKeepFirstRaceOrderOnTiesAndQuitDropsTheCup) {
  const std::vector<race::CupEntry> rows = race::cupStandings({{"Dash", 10}, {"You", 12}, {"Zap", 10}, {"Lime", 3}});
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, "You");
  EXPECT_EQ(rows[1].name, "Dash");
  EXPECT_EQ(rows[2].name, "Zap");
  EXPECT_EQ(rows[3].name, "Lime");

  PresentationRig rig;
  rig.click("🏆 Grand Prix");
  rig.frames(2);
  // Quitting a cup asks once; "Keep racing" there goes on with the cup as it was.
  rig.g().keyDown("Escape");
  ASSERT_TRUE(rig.click("Quit to menu"));
  // The first press only asks: the cup is still held and the race still paused until the question
  // is answered.
  EXPECT_TRUE(rig.g().state().gp.has_value());
  EXPECT_EQ(rig.g().state().phase, race::Phase::paused);
  EXPECT_EQ(childTexts(*rig.card()),
            (std::vector<std::string>{"Quit the Grand Prix?", "The points of this cup will be lost.", "Keep racing",
                                      "Quit the cup"}));
  ASSERT_TRUE(rig.click("Keep racing"));
  EXPECT_NE(rig.g().state().phase, race::Phase::paused);
  EXPECT_TRUE(rig.g().state().gp.has_value());
  rig.g().keyDown("Escape");
  ASSERT_TRUE(rig.click("Quit to menu"));
  ASSERT_TRUE(rig.click("Quit the cup"));
  EXPECT_FALSE(rig.g().state().gp.has_value());
  EXPECT_EQ(rig.g().state().phase, race::Phase::menu);
}

// Restarts in the second race, not the first, so that there are points to lose and a round that
// could wrongly fall back to 0.
TEST(Cup, RestartRunsTheSameRaceWithPointsUnchanged) {
  PresentationRig rig;
  rig.click("🏆 Grand Prix");
  rig.frames(2);
  rig.driveToFinish();
  rig.waitForResults();
  // A copy, not a reference, so it still holds the points after race one when the game's state
  // moves on.
  const auto points = rig.g().state().gp->points;
  ASSERT_TRUE(rig.click("Next race"));
  rig.frames(2);
  rig.g().keyDown("Escape");
  ASSERT_TRUE(rig.click("Restart"));
  rig.frames(2);
  EXPECT_EQ(rig.g().state().gp->round, 1);
  EXPECT_EQ(rig.g().state().gp->points, points);
  EXPECT_EQ(rig.g().track()->def.name, "Sunset Speedway");
}

// With true a first place earns 3; with false it earns 8, second and third earn 5, and fourth and
// fifth 3.
TEST(SeasonPoints, ByModeAndPlace) {
  EXPECT_EQ(race::seasonPoints(true, 1), 3);
  const int expected[] = {8, 5, 5, 3, 3};
  for (int place = 1; place <= 5; ++place) EXPECT_EQ(race::seasonPoints(false, place), expected[place - 1]);
}

// A restart is played by a second rig: each has its own store, so the saved text is copied over
// before boot() constructs the game on it.
TEST(Records, SurviveARestartAndBadSavesGiveDefaults) {
  PresentationRig rig;
  rig.click("Race");
  rig.raceTrack("Night Ring");
  const auto saved = rig.store.values[race::kSaveKey];
  const double best = rig.g().save().best.at("Night Ring");

  PresentationRig again({.boot = false});
  again.store.values[race::kSaveKey] = saved;
  again.boot();
  // Exact equality, so writing the time as text and reading it back must not lose any digits.
  EXPECT_EQ(again.g().save().best.at("Night Ring"), best);
  again.click("Race");
  EXPECT_NE(again.find("Best " + formatTime(best)), nullptr);

  struct Case {
    const char* text;
    bool muted;
  };
  // In turn: text that does not parse, a root that is not an object, a good save with one field,
  // and fields of the wrong type. The third shows that missing fields take defaults without
  // discarding the one present, so only there is the sound off.
  for (const Case& c : {Case{"{not json", false}, Case{"[1,2]", false}, Case{R"({"sound":false})", true},
                        Case{R"({"kart":7,"diff":"x","wins":"many"})", false}}) {
    PresentationRig bad({.boot = false});
    bad.store.values[race::kSaveKey] = c.text;
    bad.boot();
    EXPECT_EQ(bad.g().state().phase, race::Phase::menu) << c.text;
    // The defaults expected in all four cases: this kart, difficulty "1", and no wins or cups.
    EXPECT_TRUE(bad.card()->findByAttr("data-kart", "kart-oobi")->hasClass("on")) << c.text;
    EXPECT_TRUE(bad.card()->findByAttr("data-diff", "1")->hasClass("on")) << c.text;
    EXPECT_NE(bad.find("0 wins · 0 cups"), nullptr) << c.text;
    EXPECT_EQ(bad.sound.muted(), c.muted) << c.text;
    EXPECT_NE(bad.find(c.muted ? "🔇 Sound off" : "🔊 Sound on"), nullptr) << c.text;
  }

  PresentationRig unreadable({.boot = false});
  // Set before boot(), so the game meets the failing store from its start and must still reach a
  // menu with zero counts.
  unreadable.store.failing = true;
  unreadable.boot();
  EXPECT_NE(unreadable.find("0 wins · 0 cups"), nullptr);
}

}  // namespace
}  // namespace ui::testing
