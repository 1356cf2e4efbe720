/*
 * Drives one AudioParam on its own, with no graph around it, and compares its output with the
 * closed formula of each curve. reset() gives the starting value, frame and rate, schedule() adds
 * timed events, and render() writes one value per frame. Blocks are rendered in rising frame
 * order, each starting where the last ended, because the parameter carries its state from block to
 * block.
 */
#include "platform/audio/audio_param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform::audio {
namespace {

constexpr double kRate = 48000.0;

// Renders `frames` frames from frame 0 in passes of 128, as the graph does.
std::vector<float> renderParam(AudioParam& param, std::size_t frames) {
  std::vector<float> out(frames);
  // The last pass may be short: 600 frames are four passes of 128 and one of 88.
  for (std::size_t at = 0; at < frames; at += 128) {
    const std::size_t n = std::min<std::size_t>(128, frames - at);
    param.render(static_cast<std::int64_t>(at), n, out.data() + at);
  }
  return out;
}

// Rounds because a product such as 0.35 * 48000 may land just below the whole number, and
// truncating would then pick the frame before.
std::size_t frameAt(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

TEST(AudioParam, SetValueTakesEffectOnTheFrameOfItsTime) {
  AudioParam p;
  p.reset(1.0f, 0, kRate);
  // The fields are type, time in seconds, value and time constant; the last is 0 for events that
  // have no use for it.
  p.schedule({ParamEventType::SetValue, 0.01, 5.0f, 0.0f});  // frame 480, inside the fourth pass
  const std::vector<float> v = renderParam(p, 1024);
  EXPECT_EQ(v[479], 1.0f);
  EXPECT_EQ(v[480], 5.0f);
  EXPECT_EQ(v[1023], 5.0f);
}

TEST(AudioParam, TargetApproachShrinksTheDistanceByEPerTimeConstant) {
  struct Case {
    float from, to;
    double start, timeConstant;
  };
  // The cases start at frame 0, at 9600 (exactly 75 passes) and at 624, inside a pass, so the
  // curve must not depend on where a block begins.
  for (const Case c : {Case{0.0f, 1.0f, 0.0, 0.05}, Case{0.106f, 0.0f, 0.2, 0.1}, Case{600.0f, 1680.0f, 0.013, 0.05}}) {
    SCOPED_TRACE(c.to);
    AudioParam p;
    p.reset(c.from, 0, kRate);
    p.schedule({ParamEventType::SetTarget, c.start, c.to, static_cast<float>(c.timeConstant)});
    const std::vector<float> v = renderParam(p, frameAt(c.start + 6 * c.timeConstant) + 1);
    const double d0 = c.from - c.to;
    // A start at 0 has no frame before it, and the index would wrap around.
    if (c.start > 0) {
      EXPECT_EQ(v[frameAt(c.start) - 1], c.from);
    }
    for (int k = 1; k <= 5; ++k) {
      // After one time constant the move from 0 to 1 has 1/e of its distance left and stands at
      // about 0.632.
      const double expected = c.to + d0 * std::exp(-k);
      EXPECT_NEAR(v[frameAt(c.start + k * c.timeConstant)], expected, std::abs(d0) * 2e-4) << "after " << k << " tau";
    }
  }
}

TEST(AudioParam, ExponentialRampIsGeometricFromThePreviousEvent) {
  AudioParam p;
  p.reset(0.0f, 0, kRate);
  p.schedule({ParamEventType::SetValue, 0.1, 220.0f, 0.0f});
  p.schedule({ParamEventType::ExponentialRamp, 0.6, 880.0f, 0.0f});
  const std::vector<float> v = renderParam(p, frameAt(0.7));
  EXPECT_EQ(v[frameAt(0.1) - 1], 0.0f);
  EXPECT_FLOAT_EQ(v[frameAt(0.1)], 220.0f);
  EXPECT_NEAR(v[frameAt(0.35)], 440.0f, 0.05f);  // halfway in time is the geometric mean
  // Three quarters of the way from 0.1 to 0.6 s: 220 * 4^0.75 is about 622.
  EXPECT_NEAR(v[frameAt(0.475)], 220.0f * std::pow(4.0f, 0.75f), 0.1f);
  EXPECT_FLOAT_EQ(v[frameAt(0.6)], 880.0f);
  EXPECT_FLOAT_EQ(v[frameAt(0.7) - 1], 880.0f);
}

TEST(AudioParam, RampFromZeroOrAcrossZeroHoldsThenJumps) {
  // A geometric ramp multiplies by a fixed ratio, and no such ratio leads from 0 or from a
  // negative value to 2, so the start value holds until frame 480.
  for (const float start : {0.0f, -1.0f}) {
    AudioParam p;
    p.reset(start, 0, kRate);
    p.schedule({ParamEventType::ExponentialRamp, 0.01, 2.0f, 0.0f});
    const std::vector<float> v = renderParam(p, 600);
    EXPECT_EQ(v[479], start);
    EXPECT_EQ(v[480], 2.0f);
  }
}

TEST(AudioParam, FrameByFrameTargetsStayBoundedAndReachTheLast) {
  // The frame loop sets a target every frame, also while nothing renders (a suspended output):
  // targets at one time replace each other, and a full timeline makes room without losing the
  // newest request.
  AudioParam p;
  p.reset(0.0f, 0, kRate);
  for (int i = 0; i < 1000; ++i) p.schedule({ParamEventType::SetTarget, 0.0, static_cast<float>(i), 0.05f});
  EXPECT_EQ(p.pendingEvents(), 1u);
  for (int i = 0; i < 100; ++i) {
    p.schedule({ParamEventType::SetTarget, 0.001 * i, static_cast<float>(i), 0.05f});
  }
  EXPECT_LE(p.pendingEvents(), AudioParam::kMaxEvents);
  const std::vector<float> v = renderParam(p, frameAt(2.0));
  // The last target starts at 0.099 s, which leaves about 38 time constants to settle on 99.
  EXPECT_NEAR(v.back(), 99.0f, 1e-3f);

  // Full of future targets, an earlier event takes effect at once; nothing overshoots meanwhile.
  AudioParam q;
  q.reset(0.0f, 0, kRate);
  for (std::size_t i = 0; i < AudioParam::kMaxEvents; ++i) {
    q.schedule({ParamEventType::SetTarget, 1.0 + 0.01 * static_cast<double>(i), 10.0f, 0.05f});
  }
  q.schedule({ParamEventType::SetValue, 0.5, 3.0f, 0.0f});
  const std::vector<float> w = renderParam(q, frameAt(2.0));
  EXPECT_EQ(w[0], 3.0f);
  for (const float x : w) ASSERT_TRUE(x >= 3.0f && x <= 10.0f) << x;
  EXPECT_NEAR(w.back(), 10.0f, 1e-3f);
}

TEST(AudioParam, ReportsWhetherABlockWasConstant) {
  AudioParam p;
  p.reset(3.0f, 0, kRate);
  std::vector<float> out(128);
  EXPECT_TRUE(p.render(0, 128, out.data()));
  // Starts on the first frame of the second block, so that block already moves.
  p.schedule({ParamEventType::SetTarget, 128 / kRate, 4.0f, 0.01f});
  EXPECT_FALSE(p.render(128, 128, out.data()));
  // Settled to float precision, the target holds still again.
  std::int64_t frame = 256;
  // Stops at the first constant block; the bound of 48000 frames ends the loop if the value never
  // settles.
  for (; frame < 48000 && !p.render(frame, 128, out.data()); frame += 128) {
  }
  EXPECT_LT(frame, 48000);
  EXPECT_FLOAT_EQ(out[0], 4.0f);
}

}  // namespace
}  // namespace platform::audio
