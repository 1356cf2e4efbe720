// The audio thread must never allocate: a render that waits on the allocator can miss its
// deadline and click. This test binary counts every allocation made while a render runs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_context.h"
#include "support/allocation_count.h"

namespace platform::audio {
namespace {

TEST(AudioRender, AllocatesNothingWhileNodesComeAndGo) {
  testsupport::AllocationCount allocations;
  AudioContext ctx(48000);
  const NodeId master = ctx.createGain(0.7f);
  const NodeId osc = ctx.createOscillator(Wave::Sawtooth, 55.0f);
  const NodeId lp = ctx.createBiquad(FilterType::LowPass, 600.0f);
  const NodeId noise = ctx.createBufferSource(ctx.createBuffer(std::vector<float>(48000, 0.25f)), true);
  ctx.connect(osc, lp);
  ctx.connect(lp, master);
  ctx.connect(noise, master);
  ctx.connect(master, ctx.destination());
  ctx.start(osc, 0);
  ctx.start(noise, 0);
  ctx.commit();
  std::vector<float> block(480);
  for (int i = 0; i < 300; ++i) {
    const double t = ctx.currentTime();
    ctx.setTargetAtTime(ctx.frequency(osc), 55.0f + static_cast<float>(i % 50), t, 0.05);
    ctx.setTargetAtTime(ctx.frequency(lp), 400.0f + static_cast<float>(i % 70) * 20.0f, t, 0.05);
    if (i % 5 == 0) {
      const NodeId blip = ctx.createOscillator(Wave::Square, 440.0f);
      const NodeId amp = ctx.createGain(0.12f);
      ctx.exponentialRampToValueAtTime(ctx.gain(amp), 0.0001f, t + 0.08);
      ctx.connect(blip, amp);
      ctx.connect(amp, master);
      ctx.start(blip, t);
      ctx.stop(blip, t + 0.08);
      ctx.release(blip);
      ctx.release(amp);
    }
    ctx.commit();
    allocations.during([&] { ctx.render(block.data(), block.size()); });
  }
  EXPECT_EQ(allocations.total(), 0);
  EXPECT_LT(ctx.nodesInUse(), 20u);
}

}  // namespace
}  // namespace platform::audio
