// The audio thread must never allocate: a render that waits on the allocator can miss its
// deadline and click. This test binary counts every allocation made while a render runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "platform/audio/audio_context.h"

namespace {

thread_local bool rendering = false;
thread_local int allocationsWhileRendering = 0;

}  // namespace

// The replacements pair malloc with free on purpose; GCC reads the free inside an operator
// delete as a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (rendering) ++allocationsWhileRendering;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace platform::audio {
namespace {

TEST(AudioRender, AllocatesNothingWhileNodesComeAndGo) {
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
    rendering = true;
    ctx.render(block.data(), block.size());
    rendering = false;
  }
  EXPECT_EQ(allocationsWhileRendering, 0);
  EXPECT_LT(ctx.nodesInUse(), 20u);
}

}  // namespace
}  // namespace platform::audio
