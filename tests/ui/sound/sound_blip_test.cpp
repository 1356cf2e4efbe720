#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "platform/audio/signal_measure.h"
#include "synth_fixture.h"

namespace ui::sound {
namespace {

using platform::audio::NodeKind;
using platform::audio::ParamSlot;
using platform::audio::peak;
using platform::audio::toneAmplitude;

struct BlipCase {
  const char* name;
  std::function<void(SoundSynth&)> play;
  double freq, endFreq, duration, gain;
  friend void PrintTo(const BlipCase& c, std::ostream* os) { *os << c.name; }
};

class BlipTest : public SynthFixture, public testing::WithParamInterface<BlipCase> {};

// Half way through, a blip's pitch and gain are at the geometric means of their start and end
// values (exponential ramps); at its end it stops and its nodes are freed.
TEST_P(BlipTest, RampsExponentiallyThenStopsAndIsFreed) {
  const BlipCase c = GetParam();
  synth.unlock();
  render(0.1);
  c.play(synth);
  render(c.duration / 2);
  const std::vector<std::uint16_t> oscs = extraNodes(NodeKind::Oscillator);
  const std::vector<std::uint16_t> gains = extraNodes(NodeKind::Gain);
  ASSERT_EQ(oscs.size(), 1u);
  ASSERT_EQ(gains.size(), 1u);
  const auto& graph = context().graph();
  const double pitch = graph.param(oscs[0], ParamSlot::Frequency)->value();
  const double gain = graph.param(gains[0], ParamSlot::Gain)->value();
  EXPECT_NEAR(pitch, std::sqrt(c.freq * c.endFreq), 0.01 * c.freq);
  EXPECT_NEAR(gain, std::sqrt(c.gain * 0.0001), 0.01 * gain);

  const std::vector<float> rest = render(c.duration / 2 + 0.05);
  const auto end = static_cast<std::size_t>(std::lround(c.duration / 2 * kRate));
  EXPECT_GT(peak(std::span(rest).subspan(end - 200, 200)), 0.0);
  EXPECT_EQ(peak(std::span(rest).subspan(end)), 0.0);
  EXPECT_EQ(context().nodesInUse(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Sound, BlipTest,
                         testing::Values(BlipCase{"Beep", [](SoundSynth& s) { s.beep(440); }, 440, 440, 0.25, 0.12},
                                         BlipCase{"Boost", [](SoundSynth& s) { s.boost(); }, 220, 880, 0.5, 0.12},
                                         BlipCase{"Thud", [](SoundSynth& s) { s.thud(); }, 120, 50, 0.18, 0.25},
                                         BlipCase{"Skid", [](SoundSynth& s) { s.skid(); }, 900, 900, 0.08, 0.05}),
                         [](const testing::TestParamInfo<BlipCase>& info) { return info.param.name; });

using BeepTest = SynthFixture;

TEST_F(BeepTest, IsASquareStartingAtItsGainAndDecayingExponentially) {
  synth.unlock();
  synth.beep(440);
  const std::vector<float> out = render(0.25);
  // Odd harmonics only, a third of the fundamental at three times its frequency.
  const std::span<const float> head = std::span(out).subspan(0, 4800);
  const double fundamental = toneAmplitude(head, 440, kRate);
  EXPECT_NEAR(toneAmplitude(head, 1320, kRate) / fundamental, 1.0 / 3.0, 0.02);
  EXPECT_LT(toneAmplitude(head, 880, kRate) / fundamental, 0.01);
  // The envelope: 0.7 * 0.12 at the start, falling by the same factor in every equal step
  // (0.0001 / 0.12 over the whole 0.25 s), measured on the square's flat tops.
  auto levelAt = [&](double t) {
    return peak(std::span(out).subspan(static_cast<std::size_t>(t * kRate), 109));  // one period
  };
  const double start = levelAt(0.0);
  EXPECT_GT(start, 0.7 * 0.12 * 0.95);
  EXPECT_LT(start, 0.7 * 0.12 * 1.2);
  const double perTenth = std::pow(0.0001 / 0.12, 0.4);
  for (const double t : {0.0, 0.05, 0.1}) {
    EXPECT_NEAR(levelAt(t + 0.1) / levelAt(t), perTenth, perTenth * 0.05) << t;
  }
}

TEST_F(BeepTest, MutedBlipsMakeNoSoundAndNoNodes) {
  synth.unlock();
  synth.muted = true;
  synth.beep(440);
  synth.boost();
  synth.thud();
  synth.skid();
  EXPECT_EQ(context().nodesInUse(), 8u);
  EXPECT_EQ(peak(render(0.6)), 0.0);
}

TEST_F(BeepTest, AFullNodePoolSkipsBlipsAndRecovers) {
  synth.unlock();
  for (int i = 0; i < 400; ++i) synth.skid();
  EXPECT_LE(context().nodesInUse(), platform::audio::kMaxNodes - 1);
  render(0.2);
  EXPECT_EQ(context().nodesInUse(), 8u);
  synth.beep(880);
  EXPECT_EQ(context().nodesInUse(), 10u);
}

}  // namespace
}  // namespace ui::sound
