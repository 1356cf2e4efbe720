// The particle overlay's model: how many particles an effect gets, its sprites, reduced motion,
// the frame step, the hidden view and particles leaving the window.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "meta/looks/particle_overlay.h"
#include "platform/app/clock.h"

namespace meta {
namespace {

// Drives a ParticleOverlay by hand, without a window or real time, and reads back its particles,
// its off state and the sprite layer. A test gives the window size first and then the effect,
// because set() creates the particles and their number depends on the size. Frames stepped on a
// manual clock then move the particles and list the sprites, while the atlas of pre-drawn cells
// belongs to set(). Several tests copy the particles before a step and compare them by index,
// which tells a particle that moved on from one that was replaced.
const Palette kWinter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};

// The members are initialised in the order they stand: fx takes the clock, and its random source
// draws from engine, so both must be declared before it. The fixed seed makes each run see the
// same particles.
class ParticleOverlayTest : public ::testing::Test {
 protected:
  platform::ManualClock clock;
  std::mt19937 engine{7};
  ParticleOverlay fx{clock, false, [this] { return std::uniform_real_distribution<double>(0, 1)(engine); }};

  // Steps frames of `ms` on the clock.
  void run(int frames, double ms = 16) {
    // The clock moves first and frame() then gets its new time, so a step is exactly ms long.
    // Above 50 ms the overlay caps it.
    for (int i = 0; i < frames; ++i) {
      clock.advanceMs(ms);
      fx.frame(clock.monotonicMs());
    }
  }
};

TEST_F(ParticleOverlayTest, ParticleCountFollowsTheWindowArea) {
  struct Case {
    const char* kind;
    int w, h;
    std::size_t count;
  };
  // Snow goes from 35 to only 46 when the area grows 2.25 times, and four times that area adds
  // none, so the count is capped. Sunbeams get fewer than snow at the same size, 18 against 46. A
  // 100 x 100 window is too small for a single lantern, so no particles is a valid result for a
  // running effect.
  const Case cases[] = {
      {"snow", 1280, 720, 35},     {"snow", 1920, 1080, 46}, {"snow", 3840, 2160, 46},  {"sunbeams", 1920, 1080, 18},
      {"sunbeams", 1280, 720, 14}, {"bats", 400, 300, 5},    {"lanterns", 100, 100, 0},
  };
  for (const Case& c : cases) {
    fx.size(c.w, c.h);
    fx.set(c.kind, kWinter);
    EXPECT_EQ(fx.particles().size(), c.count) << c.kind << " " << c.w << "x" << c.h;
    EXPECT_LE(fx.particles().size(), static_cast<std::size_t>(ParticleOverlay::kMaxParticles));
  }
}

TEST_F(ParticleOverlayTest, SpritesArePredrawnOncePerMotifAndColour) {
  fx.size(1280, 720);
  struct Case {
    const char* kind;
    int cells;
  };
  // The cell count is motifs times colours: confetti has four colours and 8 cells, hence two
  // motifs, and its atlas takes 48 x 48 x 4 x 8 = 73728 bytes. The unknown kind aurora falls back
  // to one motif, a sun, in two colours.
  for (const Case c : {Case{"snow", 2}, Case{"leaves", 3}, Case{"bats", 4}, Case{"confetti", 8}, Case{"aurora", 2}}) {
    const auto version = fx.layer().atlasVersion;
    fx.set(c.kind, kWinter);
    const gfx::SpriteLayer& layer = fx.layer();
    EXPECT_EQ(layer.cellCount, c.cells) << c.kind;
    EXPECT_EQ(layer.cellSize, 48);
    EXPECT_EQ(layer.atlas.size(), 48u * 48 * 4 * c.cells);
    EXPECT_GT(layer.atlasVersion, version);
    // k picks the atlas cell, so it must fit the new atlas even when the effect before had more
    // cells, as when confetti with 8 gives way to aurora with 2.
    for (const Particle& p : fx.particles()) EXPECT_LT(p.k, c.cells);
  }
  // Frames never redraw the atlas.
  const auto version = fx.layer().atlasVersion;
  run(30);
  EXPECT_EQ(fx.layer().atlasVersion, version);
}

TEST_F(ParticleOverlayTest, WinterSnowflakesAreDrawnInTheSeasonColoursOrInGold) {
  fx.size(800, 600);
  auto centre = [&](int cell) {
    const auto& a = fx.layer().atlas;
    // The cells lie side by side in one row, so an atlas line is 48 x cellCount pixels long. For
    // cell 1 of two the centre is pixel 24 x 96 + 48 + 24 = 2376, which starts at byte 9504.
    const std::size_t i = (24 * 48 * fx.layer().cellCount + cell * 48 + 24) * 4;
    return std::array<int, 4>{a[i], a[i + 1], a[i + 2], a[i + 3]};
  };
  fx.set("snow", kWinter);
  EXPECT_EQ(centre(0), (std::array<int, 4>{0xe8, 0xf4, 0xff, 255}));
  EXPECT_EQ(centre(1), (std::array<int, 4>{0x9f, 0xd8, 0xff, 255}));
  fx.set("snow", kWinter, true);
  EXPECT_EQ(centre(0), (std::array<int, 4>{0xff, 0xe4, 0x8a, 255}));
  EXPECT_EQ(centre(1), (std::array<int, 4>{0xe0, 0xa2, 0x25, 255}));
}

TEST_F(ParticleOverlayTest, ReducedMotionTurnsEveryEffectOff) {
  ParticleOverlay still(clock, true);
  still.size(1920, 1080);
  for (const char* kind : {"snow", "stars", "sunbeams"}) {
    still.set(kind, kWinter, true);
    EXPECT_TRUE(still.off());
    EXPECT_TRUE(still.particles().empty());
    EXPECT_FALSE(still.layer().visible);
  }
  // A frame that arrives anyway must not bring sprites back.
  still.frame(clock.monotonicMs() + 16);
  EXPECT_TRUE(still.layer().sprites.empty());
}

TEST_F(ParticleOverlayTest, ReducedMotionSwitchesAtOnceAndBringsBackTheLastEffect) {
  fx.size(1920, 1080);
  fx.set("snow", kWinter);
  ASSERT_FALSE(fx.off());
  fx.setReduceMotion(true);
  EXPECT_TRUE(fx.off());
  EXPECT_TRUE(fx.particles().empty());
  EXPECT_FALSE(fx.layer().visible);
  // The choice is remembered while motion is reduced, so lifting the setting shows stars and not
  // the snow that ran before.
  fx.set("stars", kWinter, true);  // the season changes meanwhile
  EXPECT_TRUE(fx.off());
  fx.setReduceMotion(false);
  EXPECT_EQ(fx.kind(), "stars");
  EXPECT_FALSE(fx.particles().empty());
  EXPECT_TRUE(fx.layer().visible);
  run(2);
  EXPECT_EQ(fx.layer().sprites.size(), fx.particles().size());

  // A hidden view stays hidden when motion is let go again; an effect switched off stays off.
  fx.setReduceMotion(true);
  fx.setViewVisible(false);
  fx.setReduceMotion(false);
  EXPECT_FALSE(fx.layer().visible);
  // The view is still hidden here, so the layer would be invisible in any case; off() is what
  // shows that the effect did not come back.
  fx.set("none", kWinter);
  fx.setReduceMotion(true);
  fx.setReduceMotion(false);
  EXPECT_TRUE(fx.off());
}

TEST_F(ParticleOverlayTest, FrameListsOneSpritePerParticleAtTheKindsOpacityAndTurn) {
  fx.size(1280, 720);
  fx.set("lanterns", kWinter);
  run(1);
  ASSERT_EQ(fx.layer().sprites.size(), fx.particles().size());
  EXPECT_TRUE(fx.layer().visible);
  for (std::size_t i = 0; i < fx.particles().size(); ++i) {
    const Particle& p = fx.particles()[i];
    const gfx::SpriteInstance& s = fx.layer().sprites[i];
    EXPECT_FLOAT_EQ(s.opacity, 0.75f);
    EXPECT_FLOAT_EQ(s.half, static_cast<float>(p.r));
    // The turn follows the phase, at most 0.2 radians (about 11 degrees) to either side, while
    // snow below uses its own running angle.
    EXPECT_NEAR(s.rotation, 0.2 * std::sin(p.ph), 1e-6) << "lanterns sway";
    EXPECT_GE(p.r, 9);
    EXPECT_LT(p.r, 17);
    EXPECT_LT(p.vy, 0) << "lanterns rise";
  }
  fx.set("snow", kWinter);
  run(1);
  for (std::size_t i = 0; i < fx.particles().size(); ++i) {
    EXPECT_FLOAT_EQ(fx.layer().sprites[i].opacity, 0.8f);
    EXPECT_NEAR(fx.layer().sprites[i].rotation, fx.particles()[i].rot, 1e-5) << "snow spins";
  }
}

TEST_F(ParticleOverlayTest, StepIsCappedAtFiftyMillisecondsAndNeverNegative) {
  fx.size(1280, 720);
  fx.set("snow", kWinter);
  const std::vector<Particle> before = fx.particles();
  clock.advanceMs(2000);
  fx.frame(clock.monotonicMs());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const Particle& p = fx.particles()[i];
    if (p.y < before[i].y) continue;  // replaced
    // The phase grows by one per second, so the 2000 ms gap, cut to 50 ms, adds 0.05. Speeds are
    // in pixels per second, hence vy x 0.05.
    EXPECT_NEAR(p.ph - before[i].ph, 0.05, 1e-9);
    EXPECT_NEAR(p.y - before[i].y, before[i].vy * 0.05, 1e-9);
  }
  // A time stamp older than the last one is a step of nothing, never a step back.
  const std::vector<Particle> moved = fx.particles();
  fx.frame(clock.monotonicMs() - 500);
  for (std::size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(fx.particles()[i].ph, moved[i].ph);
}

TEST_F(ParticleOverlayTest, NothingMovesOrDrawsWhileTheViewIsHidden) {
  fx.size(1280, 720);
  fx.set("snow", kWinter);
  run(2);
  fx.setViewVisible(false);
  EXPECT_FALSE(fx.layer().visible);
  const std::vector<Particle> before = fx.particles();
  run(120);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(fx.particles()[i].y, before[i].y);
  // Back in view after a long pause: the first step is a normal one, not the pause.
  clock.advanceMs(60000);
  fx.setViewVisible(true);
  EXPECT_TRUE(fx.layer().visible);
  run(1, 10);
  // Had the pause counted, the step would have hit the cap and added 0.05 instead of 0.01. No
  // frame ran during the pause, so the overlay has to take its new starting time from the clock
  // when the view returns.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(fx.particles()[i].ph - before[i].ph, 0.01, 1e-9);
}

TEST_F(ParticleOverlayTest, ParticlesLeavingTheWindowEnterAgainFromTheirSide) {
  struct Case {
    const char* kind;
    double entry;  // y of a replacement, relative to the window: top or bottom
    bool bottom;
  };
  constexpr int kW = 400, kH = 300;
  for (const Case c :
       {Case{"snow", -20, false}, Case{"bats", -20, false}, Case{"lanterns", 20, true}, Case{"sunbeams", 20, true}}) {
    SCOPED_TRACE(c.kind);
    fx.size(kW, kH);
    fx.set(c.kind, kWinter);
    int replaced = 0;
    // 1500 frames of 50 ms are 75 seconds of movement, a bound that ends the loop if particles
    // stop being replaced.
    for (int frame = 0; frame < 1500 && replaced < 3; ++frame) {
      const std::vector<Particle> before = fx.particles();
      run(1, 50);
      int fresh = 0;
      for (std::size_t i = 0; i < before.size(); ++i) {
        const Particle& p = fx.particles()[i];
        // A particle that stays gains exactly the step in phase, while a replacement starts with a
        // fresh one. Comparing y would not work for both directions of travel.
        if (std::abs(p.ph - (before[i].ph + 0.05)) < 1e-9) continue;  // moved on, not replaced
        ++fresh;
        EXPECT_EQ(p.y, c.bottom ? kH + c.entry : c.entry);
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, kW);
      }
      // A replaced particle is not drawn in the frame that replaced it.
      EXPECT_EQ(fx.layer().sprites.size(), before.size() - fresh);
      replaced += fresh;
    }
    EXPECT_GE(replaced, 3);
  }
}

TEST_F(ParticleOverlayTest, ResizeKeepsRunningParticlesAndNewOnesUseTheNewSize) {
  fx.size(1280, 720);
  fx.set("snow", kWinter);
  const std::vector<Particle> before = fx.particles();
  fx.size(320, 200);
  // The 35 flakes stay although a window this small would start with far fewer: 400 x 300 gets
  // just 5.
  ASSERT_EQ(fx.particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(fx.particles()[i].x, before[i].x);
  // If the old width of 1280 were still in use, each draw would land under 320 about one time in
  // four, so twenty in a row could hardly pass by luck.
  for (int i = 0; i < 20; ++i) EXPECT_LT(fx.spawn(false).x, 320);
  EXPECT_FLOAT_EQ(fx.layer().viewWidth, 320);
}

TEST_F(ParticleOverlayTest, NoneSwitchesTheOverlayOff) {
  fx.size(1280, 720);
  fx.set("snow", kWinter);
  fx.set("none", kWinter);
  EXPECT_TRUE(fx.off());
  EXPECT_TRUE(fx.particles().empty());
  EXPECT_FALSE(fx.layer().visible);
  run(3);
  EXPECT_TRUE(fx.layer().sprites.empty());
}

}  // namespace
}  // namespace meta
