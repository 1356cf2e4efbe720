// Racing every way round: the grid behind the variant's start line, laps counted in its
// direction only, boxes and pads on the spots they hold on the normal circuit, the computer
// drivers as quick as on the normal circuit at every difficulty, and records kept per variant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numeric>

#include "race/debug_handle.h"
#include "race/game.h"
#include "race/variant_save.h"
#include "race_fixtures.h"
#include "world/track_variant.h"

namespace race {
namespace {

using testing::GameRig;
using world::TrackVariant;

void step(Game& g, int frames = 1) {
  for (int i = 0; i < frames; ++i) {
    FrameEvents ev;
    g.debug()->step(1.0 / 60.0, ev);
  }
}

TEST(VariantRace, GridStandsOnTheRoadBehindTheLine) {
  GameRig rig;
  for (int index = 0; index < 3; ++index) {
    for (TrackVariant v : world::kTrackVariants) {
      rig.startRace(index, Mode::race, 3, v);
      const world::Track& t = *rig.game->track();
      ASSERT_EQ(t.variant, v);
      for (const Kart* k : rig.game->karts()) {
        const world::TrackNearest at = t.nearest(k->pos.x, k->pos.z);
        EXPECT_LT(std::fabs(at.lat), t.hw - 1.0f) << k->name;
        EXPECT_GT(at.i, world::kTrackSamples - 60) << k->name << " stands just behind the line";
        // Facing the way this variant is driven.
        EXPECT_GT(std::cos(k->heading - std::atan2(at.s->t.x, at.s->t.z)), 0.99f) << k->name;
      }
    }
  }
}

TEST(VariantRace, BoxesAndPadsKeepTheirSpotsAndPadsPointTheWayRound) {
  GameRig rig;
  for (int index = 0; index < 3; ++index) {
    rig.startRace(index, Mode::race, 3, TrackVariant::normal);
    std::vector<glm::vec3> boxes, pads;
    for (const auto& b : rig.game->items()->boxes) boxes.push_back(b.pos);
    for (const auto& p : rig.game->items()->pads) pads.push_back(p.pos);
    for (TrackVariant v : {TrackVariant::reverse, TrackVariant::mirror, TrackVariant::mirrorReverse}) {
      rig.startRace(index, Mode::race, 3, v);
      const ItemField& field = *rig.game->items();
      const float flip = world::mirrored(v) ? -1.0f : 1.0f;
      ASSERT_EQ(field.boxes.size(), boxes.size());
      for (std::size_t k = 0; k < boxes.size(); ++k) {
        const glm::vec3 want(flip * boxes[k].x, 0.0f, boxes[k].z);
        EXPECT_LT(glm::distance(field.boxes[k].pos, want), 0.01f) << "box " << k;
      }
      ASSERT_EQ(field.pads.size(), pads.size());
      for (std::size_t k = 0; k < pads.size(); ++k) {
        const ItemField::Pad& pad = field.pads[k];
        EXPECT_LT(glm::distance(pad.pos, glm::vec3(flip * pads[k].x, 0.0f, pads[k].z)), 0.01f) << "pad " << k;
        // The chevrons point along this variant's direction of travel.
        const world::TrackNearest at = field.track.nearest(pad.pos.x, pad.pos.z);
        const float along = std::atan2(at.s->t.x, at.s->t.z) + 3.14159265f;
        const gfx::Node& shown = *rig.game->debug()->itemView()->padMeshes()[k];
        EXPECT_NEAR(std::cos(shown.rotation.z - along), 1.0f, 1e-3f) << "pad " << k;
      }
    }
  }
}

// Steers the player's kart towards the road `ahead` samples on (negative: behind) with the
// throttle open, as a driver keeping to the middle would.
void driveToward(Game& g, int ahead) {
  Kart& k = *g.debug()->kart();
  const world::Track& t = *g.track();
  const int i = ((k.idx + ahead) % world::kTrackSamples + world::kTrackSamples) % world::kTrackSamples;
  const glm::vec3 aim = t.samples[static_cast<std::size_t>(i)].p;
  float e = std::atan2(aim.x - k.pos.x, aim.z - k.pos.z) - k.heading;
  e = std::remainder(e, 6.2831853f);
  g.debug()->override().throttle = 1.0f;
  g.debug()->override().steer = std::clamp(-2.6f * e, -1.0f, 1.0f);
}

TEST(VariantRace, ALapCountsTheVariantsWayRoundOnly) {
  for (TrackVariant v : world::kTrackVariants) {
    GameRig rig;
    Game& g = *rig.game;
    rig.startRace(0, Mode::trial, 1, v);
    rig.runCountdown();
    // Turned round on the grid, a full lap the wrong way counts nothing.
    Kart& k = *g.debug()->kart();
    k.heading += 3.14159265f;
    int steps = 0;
    float travelled = 0.0f;
    for (; steps < 60 * 120 && travelled < 1.1f * g.track()->length; ++steps) {
      driveToward(g, -20);
      const glm::vec3 before = k.pos;
      step(g);
      travelled += glm::distance(before, k.pos);
    }
    EXPECT_GE(travelled, 1.1f * g.track()->length) << world::variantSlug(v) << ": the backwards lap got stuck";
    EXPECT_LT(k.laps, 0) << world::variantSlug(v);
    EXPECT_TRUE(g.state().lapTimes.empty()) << world::variantSlug(v);
    EXPECT_EQ(g.state().phase, Phase::race);

    // The autopilot drives it the right way round: that lap counts and ends the race.
    rig.startRace(0, Mode::trial, 1, v);
    rig.runCountdown();
    g.debug()->setAuto(true);
    for (int s = 0; s < 60 * 120 && g.state().phase == Phase::race; ++s) step(g);
    EXPECT_EQ(g.state().phase, Phase::done) << world::variantSlug(v);
    ASSERT_EQ(g.state().lapTimes.size(), 1u) << world::variantSlug(v);
    EXPECT_GT(g.state().lapTimes[0], g.track()->length / 45.0);
  }
}

// A whole race of the autopilot and four rivals on one circuit, one way round, at one
// difficulty: the rivals' mean finishing time.
double rivalsMeanFinish(int index, TrackVariant v, int difficulty, std::uint64_t seed) {
  GameRig rig(true, seed);
  Game& g = *rig.game;
  g.chooseDifficulty(difficulty);
  g.debug()->setAuto(true);
  rig.startRace(index, Mode::race, 3, v);
  rig.runCountdown();
  for (int s = 0; s < 60 * 400; ++s) {
    step(g);
    bool all = true;
    for (const Kart* k : g.karts()) all = all && k->finished;
    if (all) break;
  }
  double sum = 0.0;
  int finished = 0;
  for (const Kart* k : g.rivals()) {
    EXPECT_TRUE(k->finished) << k->name << " on circuit " << index << " " << world::variantSlug(v) << " difficulty "
                             << difficulty;
    if (!k->finished) continue;
    sum += k->finishT;
    ++finished;
  }
  return finished ? sum / finished : 0.0;
}

class VariantPace : public ::testing::TestWithParam<int> {};

TEST_P(VariantPace, RivalsFinishEveryVariantAsQuicklyAsTheNormalOne) {
  const int index = GetParam();
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    double normal = 0.0;
    for (TrackVariant v : world::kTrackVariants) {
      double sum = 0.0;
      constexpr int kSeeds = 4;
      for (int seed = 1; seed <= kSeeds; ++seed)
        sum += rivalsMeanFinish(index, v, difficulty, static_cast<std::uint64_t>(seed));
      const double mean = sum / kSeeds;
      if (v == TrackVariant::normal) normal = mean;
      std::printf("circuit %d %-14s difficulty %d: rivals finish in %.2f s (%+.1f%%)\n", index, world::variantSlug(v),
                  difficulty, mean, 100.0 * (mean / normal - 1.0));
      EXPECT_NEAR(mean / normal, 1.0, 0.05) << world::variantSlug(v) << " at difficulty " << difficulty;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Circuits, VariantPace, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace race
