// The records of the other ways round and the remembered choice: every field read on its own
// (a damaged entry left out alone), an unreadable record kept aside, writes that merge, and
// the game keeping a variant's times apart from the normal direction's, across a restart.
#include "race/variant_save.h"

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "race/debug_handle.h"
#include "race/game.h"
#include "race_fixtures.h"

namespace race {
namespace {

using world::TrackVariant;

TEST(VariantSave, EachStoredEntryIsCheckedOnItsOwn) {
  struct Case {
    const char* json;
    const char* expected;  // the record as it is written back
  };
  const Case cases[] = {
      {R"({"variant":"reverse","mirrorCup":true,"best":{"night-ring-mirror":88.5},"bestLap":{"night-ring-mirror":29}})",
       R"({"best":{"night-ring-mirror":88.5},"bestLap":{"night-ring-mirror":29.0},"mirrorCup":true,"variant":"reverse"})"},
      // A damaged time goes alone; the others stay.
      {R"({"best":{"A-reverse":"61","B-reverse":-3,"C-reverse":1e300,"D-reverse":70.25,"E-reverse":null}})",
       R"({"best":{"D-reverse":70.25}})"},
      {R"({"best":[1,2],"bestLap":{"A-mirror":0},"variant":"Reverse","mirrorCup":"yes"})", "{}"},
      {R"({"variant":7,"best":{"A-mirror":12.5}})", R"({"best":{"A-mirror":12.5}})"},
      {"[1,2,3]", "{}"},
      {"not json", "{}"},
      {"", "{}"},
  };
  for (const Case& c : cases) EXPECT_EQ(VariantSave::parse(c.json).toJson(), c.expected) << c.json;
  EXPECT_EQ(VariantSave::parse(R"({"variant":"mirror-reverse"})").chosen(), TrackVariant::mirrorReverse);
  EXPECT_EQ(VariantSave::parse(R"({"variant":"upside-down"})").chosen(), TrackVariant::normal);
  EXPECT_FALSE(VariantSave::parse("{}").mirrorCupOn());
}

TEST(VariantSave, WritesMergeAndKeepAnUnreadableRecordAside) {
  platform::MemoryStore store;
  store.values[kVariantSaveKey] = R"({"best":{"X-reverse":50,"Y-reverse":40},"variant":"mirror"})";
  VariantSave mine = VariantSave::load(&store);
  mine.best["X-reverse"] = 45.0;  // better
  mine.best["Y-reverse"] = 44.0;  // worse than stored: the stored one stays
  mine.best["Z-mirror"] = 30.0;   // new
  // Meanwhile another copy of the game changed the choice; this run did not touch it.
  store.values[kVariantSaveKey] = R"({"best":{"X-reverse":50,"Y-reverse":39},"variant":"reverse"})";
  const VariantSave written = mine.writeMerged(store);
  EXPECT_EQ(written.toJson(), R"({"best":{"X-reverse":45.0,"Y-reverse":39.0,"Z-mirror":30.0},"variant":"reverse"})");
  EXPECT_EQ(store.values[kVariantSaveKey], written.toJson());

  store.values[kVariantSaveKey] = "{garbage";
  VariantSave fresh;
  fresh.variant = "mirror";
  fresh.writeMerged(store);
  EXPECT_EQ(store.values[kUnreadableVariantSaveKey], "{garbage") << "never lost";
  EXPECT_EQ(store.values[kVariantSaveKey], R"({"variant":"mirror"})");
}

TEST(VariantRecords, AVariantsTimesAreItsOwnAndSurviveARestart) {
  auto rig = std::make_unique<testing::GameRig>();
  Game& g = *rig->game;
  g.chooseVariant(TrackVariant::reverse);
  g.setMirrorCup(true);
  g.debug()->setAuto(true);
  rig->startRace(0, Mode::trial, 1);  // the card's choice: reverse
  ASSERT_EQ(g.track()->variant, TrackVariant::reverse);
  rig->runCountdown();
  for (int s = 0; s < 60 * 120 && g.state().phase == Phase::race; ++s) rig->frame();
  ASSERT_EQ(g.state().phase, Phase::done);
  const double best = g.variantSave().best.at("sunny-circuit-reverse");
  EXPECT_GT(g.variantSave().bestLap.at("sunny-circuit-reverse"), 0.0);
  EXPECT_TRUE(g.save().best.empty()) << "the normal direction's record is untouched";

  // The cup runs mirrored, every round.
  g.startCup();
  rig->settle();
  EXPECT_EQ(g.track()->variant, TrackVariant::mirror);
  g.nextCupRace();
  rig->settle();
  EXPECT_EQ(g.track()->variant, TrackVariant::mirror);
  EXPECT_EQ(g.track()->def.name, "Sunset Speedway");

  rig->restart();
  const Game& again = *rig->game;
  EXPECT_EQ(again.variantSave().best.at("sunny-circuit-reverse"), best);
  EXPECT_EQ(again.variantSave().chosen(), TrackVariant::reverse);
  EXPECT_TRUE(again.variantSave().mirrorCupOn());
  EXPECT_TRUE(again.save().best.empty());
  EXPECT_EQ(again.save().wins, std::nullopt) << "a time trial counts no win";
}

}  // namespace
}  // namespace race
