#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform::audio {
namespace {

// Plays through SDL's dummy driver: the callback runs on SDL's audio thread while this thread
// keeps making, scheduling and releasing nodes, as the game does.
TEST(SdlAudioOutput, RendersOnTheDeviceThreadWhileTheGameSchedules) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::open();
  if (!output) GTEST_SKIP() << "no SDL audio driver: " << SDL_GetError();
  AudioContext& ctx = output->context();
  EXPECT_EQ(ctx.sampleRate(), 48000.0);
  const NodeId master = ctx.createGain(0.5f);
  ctx.connect(master, ctx.destination());
  ASSERT_TRUE(ctx.commit());

  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  int blips = 0;
  while (std::chrono::steady_clock::now() < until) {
    const double t = ctx.currentTime();
    const NodeId osc = ctx.createOscillator(Wave::Square, 440.0f + static_cast<float>(blips % 7) * 50.0f);
    const NodeId amp = ctx.createGain(0.1f);
    ctx.exponentialRampToValueAtTime(ctx.gain(amp), 0.0001f, t + 0.02);
    ctx.connect(osc, amp);
    ctx.connect(amp, master);
    ctx.start(osc, t);
    ctx.stop(osc, t + 0.02);
    ctx.release(osc);
    ctx.release(amp);
    ctx.commit();
    ++blips;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(ctx.currentTime(), 0.1);
  output->suspend();
  EXPECT_TRUE(output->suspended());
  const double stopped = ctx.currentTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ctx.currentTime(), stopped);
  output->resume();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GT(ctx.currentTime(), stopped);
  // Blips made long ago have been freed by the audio thread and their slots reused.
  EXPECT_LT(ctx.nodesInUse(), 40u);
}

}  // namespace
}  // namespace platform::audio
