/*
 * Builds small node graphs through an AudioContext, renders them straight into memory and checks
 * samples, tone amplitudes and node counts. Graph edits collect in a batch that commit() hands
 * over whole, and render() plays the result, so the tests commit before they render. Time is the
 * number of frames rendered divided by the rate, which lets events be placed on exact frames
 * without a device or a real clock. Released nodes give their slots back only through later
 * rendering.
 */
#include "platform/audio/audio_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/signal_measure.h"

namespace platform::audio {
namespace {

constexpr double kRate = 48000.0;

// The context keeps its own position, so successive calls return consecutive stretches of sound
// and not the same frames again.
std::vector<float> render(AudioContext& ctx, std::size_t frames) {
  std::vector<float> out(frames);
  ctx.render(out.data(), frames);
  return out;
}

TEST(AudioGraph, SourcesStartAndStopOnTheirFrame) {
  AudioContext ctx(kRate);
  const NodeId osc = ctx.createOscillator(Wave::Square, 1000.0f);
  ctx.connect(osc, ctx.destination());
  ctx.start(osc, 0.01);  // frame 480
  ctx.stop(osc, 0.02);   // frame 960
  ASSERT_TRUE(ctx.commit());
  const std::vector<float> out = render(ctx, 2048);
  EXPECT_EQ(peak(std::span(out).subspan(0, 480)), 0.0);
  // Starts at 481 so that the check does not depend on the value of the wave's very first sample.
  EXPECT_GT(peak(std::span(out).subspan(481, 479)), 0.9);
  // The stop frame is exclusive: 959 still sounds and 960 is silent.
  EXPECT_NE(out[959], 0.0f);
  EXPECT_EQ(peak(std::span(out).subspan(960)), 0.0);
  EXPECT_DOUBLE_EQ(ctx.currentTime(), 2048 / kRate);
}

TEST(AudioGraph, InputsAreSummedAndScaledByGain) {
  AudioContext ctx(kRate);
  const NodeId a = ctx.createOscillator(Wave::Sine, 300.0f);
  const NodeId b = ctx.createOscillator(Wave::Sine, 700.0f);
  const NodeId quarter = ctx.createGain(0.25f);
  const NodeId half = ctx.createGain(0.5f);
  ctx.connect(a, quarter);
  ctx.connect(b, quarter);
  ctx.connect(quarter, ctx.destination());
  ctx.connect(half, ctx.destination());
  ctx.start(a, 0);
  ctx.start(b, 0);
  ASSERT_TRUE(ctx.commit());
  const std::vector<float> out = render(ctx, 24000);
  // 24000 frames are half a second, which holds 150 whole cycles of 300 Hz and 350 of 700 Hz, so
  // neither tone leaks into the measurement of the other.
  EXPECT_NEAR(toneAmplitude(out, 300, kRate), 0.25, 0.002);
  EXPECT_NEAR(toneAmplitude(out, 700, kRate), 0.25, 0.002);
  // Connecting b elsewhere moves it: a node feeds one node at a time.
  ctx.connect(b, half);
  ASSERT_TRUE(ctx.commit());
  const std::vector<float> after = render(ctx, 24000);
  // Only b changed its path: a still goes through the 0.25 gain while b now goes through the 0.5
  // one.
  EXPECT_NEAR(toneAmplitude(after, 300, kRate), 0.25, 0.002);
  EXPECT_NEAR(toneAmplitude(after, 700, kRate), 0.5, 0.002);
  ctx.disconnect(b);
  ASSERT_TRUE(ctx.commit());
  EXPECT_NEAR(toneAmplitude(render(ctx, 24000), 700, kRate), 0.0, 0.002);
}

TEST(AudioGraph, LoopingBufferRepeatsAndOneShotEnds) {
  AudioContext ctx(kRate);
  const BufferId buffer = ctx.createBuffer({0.1f, 0.2f, 0.3f});
  const NodeId looped = ctx.createBufferSource(buffer, true);
  const NodeId once = ctx.createBufferSource(buffer, false);
  const NodeId g = ctx.createGain(1.0f);
  ctx.connect(looped, ctx.destination());
  ctx.connect(once, g);
  ctx.connect(g, ctx.destination());
  ctx.start(looped, 0);
  ctx.start(once, 1 / kRate);
  ASSERT_TRUE(ctx.commit());
  const std::vector<float> out = render(ctx, 8);
  // The loop gives 0.1, 0.2, 0.3 over and over, and the one-shot adds its three samples at frames
  // 1 to 3. Frame 2 is 0.3 + 0.2 = 0.5 and frame 3 is 0.1 + 0.3 = 0.4; from frame 4 on only the
  // loop is left.
  const std::vector<float> expected = {0.1f, 0.3f, 0.5f, 0.4f, 0.2f, 0.3f, 0.1f, 0.2f};
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_FALSE(ctx.createBufferSource(BufferId{}, true).valid());
}

TEST(AudioGraph, ReleasedNodesAreFreedOnceSilentAndStaleHandlesDoNothing) {
  AudioContext ctx(kRate);
  const std::size_t base = ctx.nodesInUse();
  const NodeId osc = ctx.createOscillator(Wave::Triangle, 900.0f);
  const NodeId amp = ctx.createGain(0.5f);
  ctx.connect(osc, amp);
  ctx.connect(amp, ctx.destination());
  ctx.start(osc, 0);
  // The stop falls on frame 2400, after the first render below (1024 frames) and before the end of
  // the second (3072), so releasing a sounding node must not cut it short.
  ctx.stop(osc, 0.05);
  ctx.release(osc);
  ctx.release(amp);
  ASSERT_TRUE(ctx.commit());
  render(ctx, 1024);
  EXPECT_EQ(ctx.nodesInUse(), base + 2);  // still sounding
  render(ctx, 2048);
  EXPECT_EQ(ctx.nodesInUse(), base);
  EXPECT_FALSE(ctx.alive(osc));
  // liveCount includes the output node, which nodesInUse leaves out.
  EXPECT_EQ(ctx.graph().liveCount(), 1u);  // only the output node

  // The freed slots are reused; the old handles must not reach the new nodes.
  const NodeId fresh = ctx.createOscillator(Wave::Sine, 500.0f);
  const NodeId freshGain = ctx.createGain(1.0f);
  ctx.connect(fresh, freshGain);
  ctx.connect(freshGain, ctx.destination());
  ctx.start(fresh, ctx.currentTime());
  // If a handle were matched by its slot alone, this call could mute freshGain and the stop could
  // end the new oscillator; the full 500 Hz tone shows that neither happened.
  ctx.setValueAtTime(ctx.gain(amp), 0.0f, ctx.currentTime());
  ctx.stop(osc, ctx.currentTime());
  ASSERT_TRUE(ctx.commit());
  EXPECT_NEAR(toneAmplitude(render(ctx, 4800), 500, kRate), 1.0, 0.01);
}

TEST(AudioGraph, AFullPoolRefusesNodesAndRecovers) {
  AudioContext ctx(kRate);
  std::vector<NodeId> made;
  for (std::size_t i = 0; i < kMaxNodes + 10; ++i) {
    const NodeId id = ctx.createGain(1.0f);
    if (id.valid()) made.push_back(id);
  }
  // The output node holds one slot, so 11 of the kMaxNodes + 10 attempts are refused.
  EXPECT_EQ(made.size(), kMaxNodes - 1);
  // Calls with the invalid handle a full pool returns are ignored.
  ctx.connect(NodeId{}, ctx.destination());
  ctx.setValueAtTime(ctx.gain(NodeId{}), 1.0f, 0.0);
  for (const NodeId id : made) ctx.release(id);
  ASSERT_TRUE(ctx.commit());
  // Releasing only marks the nodes; a render after the commit is what empties the pool.
  render(ctx, 128);
  EXPECT_EQ(ctx.nodesInUse(), 0u);
  EXPECT_TRUE(ctx.createGain().valid());
}

TEST(AudioGraph, ABatchThatDoesNotFitIsDroppedWhole) {
  // Nothing renders (a stalled output) while the game keeps scheduling.
  AudioContext ctx(kRate);
  const NodeId g = ctx.createGain(0.0f);
  ASSERT_TRUE(ctx.commit());
  const NodeId osc = ctx.createOscillator(Wave::Sine, 440.0f);
  ctx.connect(osc, g);
  ctx.start(osc, 0);
  for (int i = 0; i < 5000; ++i) ctx.setValueAtTime(ctx.gain(g), 1.0f, i * 0.001);
  // The 5000 events overflow the batch, and the creation of osc is lost with them, so its handle
  // is dead. g survives because an earlier commit had already delivered it.
  EXPECT_FALSE(ctx.commit());
  EXPECT_FALSE(ctx.alive(osc));
  EXPECT_EQ(ctx.nodesInUse(), 1u);
  // The queue is usable again at once.
  ctx.connect(g, ctx.destination());
  EXPECT_TRUE(ctx.commit());
}

TEST(AudioGraph, ConnectionsThatWouldCloseALoopAreRefused) {
  AudioContext ctx(kRate);
  const NodeId osc = ctx.createOscillator(Wave::Sine, 440.0f);
  const NodeId a = ctx.createGain(1.0f);
  const NodeId b = ctx.createGain(1.0f);
  ctx.connect(osc, a);
  ctx.connect(a, b);
  ctx.connect(b, a);  // refused: a already feeds b
  ctx.connect(b, ctx.destination());
  ctx.start(osc, 0);
  ASSERT_TRUE(ctx.commit());
  // Full amplitude shows that the refused call left the chain osc, a, b, output as it was.
  EXPECT_NEAR(toneAmplitude(render(ctx, 4800), 440, kRate), 1.0, 0.01);
}

TEST(AudioGraph, ValuesThatAreNotNumbersAreIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  AudioContext ctx(kRate);
  const NodeId osc = ctx.createOscillator(Wave::Sawtooth, nan);  // made at 0 Hz
  const NodeId lp = ctx.createBiquad(FilterType::LowPass, 1000.0f);
  const NodeId g = ctx.createGain(0.5f);
  ctx.connect(osc, lp);
  ctx.connect(lp, g);
  ctx.connect(g, ctx.destination());
  ctx.start(osc, 0);
  ctx.setValueAtTime(ctx.frequency(osc), 440.0f, 0.0);
  // Each bad number is tried as a value, a time constant and a time, since any of them could
  // spread through the filter's state or end the tone.
  for (const float bad : {nan, inf, -inf}) {
    ctx.setValueAtTime(ctx.frequency(osc), bad, 0.01);
    ctx.setTargetAtTime(ctx.gain(g), bad, 0.01, 0.1);
    ctx.setTargetAtTime(ctx.frequency(lp), 500.0f, 0.01, bad);
    ctx.exponentialRampToValueAtTime(ctx.q(lp), 2.0f, bad);
    ctx.stop(osc, bad);
  }
  ASSERT_TRUE(ctx.commit());
  const std::vector<float> out = render(ctx, 9600);
  for (const float s : out) ASSERT_TRUE(std::isfinite(s));
  // The first 4800 frames are skipped to let the filter settle. A sawtooth's fundamental is 2/pi,
  // so the gain of 0.5 leaves about 0.318, and 440 Hz lies well under the 1000 Hz cutoff.
  EXPECT_NEAR(toneAmplitude(std::span(out).subspan(4800), 440, kRate), 0.5 * 2 / 3.14159265, 0.01);
}

}  // namespace
}  // namespace platform::audio
