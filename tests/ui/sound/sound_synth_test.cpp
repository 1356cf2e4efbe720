/*
 * Checks the synthesiser's lasting voices, the engine and the skid hiss, and how it behaves before
 * its output is opened or when there is none. The sounding tests unlock the synth, drive it frame
 * by frame until its parameters settle, then compare the graph's values and the rendered samples
 * with figures worked out by hand. Reading both shows that a target was reached and also that it
 * is audible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "platform/audio/biquad.h"
#include "platform/audio/signal_measure.h"
#include "synth_fixture.h"

namespace ui::sound {
namespace {

using platform::audio::Biquad;
using platform::audio::FilterType;
using platform::audio::NodeId;
using platform::audio::ParamSlot;
using platform::audio::peak;
using platform::audio::rms;
using platform::audio::toneAmplitude;

using SoundSynthTest = SynthFixture;

TEST_F(SoundSynthTest, NothingSoundsOrIsBuiltBeforeTheFirstUnlock) {
  synth.update(0.8, true, false, true);
  synth.beep(440);
  synth.boost();
  synth.thud();
  synth.skid();
  synth.blip(300, 0.2, platform::audio::Wave::Sine, 0.3);
  // The factory counts its calls in opened, so zero means that neither update nor a blip opens an
  // output by itself.
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(synth.ctx(), nullptr);

  synth.unlock();
  ASSERT_EQ(opened, 1);
  // What was asked before the unlock is not played afterwards.
  EXPECT_EQ(peak(render(0.5)), 0.0);
}

TEST_F(SoundSynthTest, UnlockBuildsTheGraphInOrderOnceAndResumesLater) {
  synth.unlock();
  const SoundSynth::Graph g = synth.graph();
  // In a fresh graph the slot index tells the order of creation, so strictly rising indices prove
  // the order listed here.
  const NodeId order[] = {g.master, g.osc, g.osc2, g.lp, g.eg, g.sq, g.bp, g.sqg};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    EXPECT_TRUE(context().alive(order[i])) << i;
    if (i > 0) {
      EXPECT_LT(order[i - 1].index, order[i].index) << "made out of order at " << i;
    }
  }
  render(0.01);
  EXPECT_FLOAT_EQ(value(g.master), 0.7f);
  EXPECT_FLOAT_EQ(value(g.lp, ParamSlot::Frequency), 600.0f);
  EXPECT_FLOAT_EQ(value(g.bp, ParamSlot::Frequency), 2400.0f);
  EXPECT_FLOAT_EQ(value(g.bp, ParamSlot::Q), 6.0f);
  EXPECT_EQ(value(g.eg), 0.0f);
  EXPECT_EQ(value(g.sqg), 0.0f);
  // The eight nodes above account for the whole count, so nothing else was built. Blip tests use
  // the same 8 as their resting level.
  EXPECT_EQ(context().nodesInUse(), 8u);

  // A later unlock has to wake the output it already has. An unchanged open count, node count and
  // oscillator id together rule out a second graph.
  output->suspend();
  synth.unlock();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(output->suspended());
  EXPECT_EQ(context().nodesInUse(), 8u);
  EXPECT_EQ(synth.graph().osc, g.osc);
}

TEST(SoundSynthNoOutput, EveryCallIsSilentAndTheOutputIsNotSoughtAgain) {
  int attempts = 0;
  SoundSynth synth([&attempts] {
    ++attempts;
    // A null output stands for a machine without sound. One attempt after three unlocks means the
    // failure is remembered.
    return std::unique_ptr<platform::audio::AudioOutput>();
  });
  for (int i = 0; i < 3; ++i) {
    synth.unlock();
    synth.update(0.5, true, true, true);
    synth.beep(880);
    synth.boost();
    synth.thud();
    synth.skid();
    // Flipping the flag each round sends the calls through both the muted and the unmuted state.
    synth.muted = !synth.muted;
  }
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(synth.ctx(), nullptr);
}

// Engine targets for the values the frame loop passes, and what is then heard.
struct EngineCase {
  // The figures fit straight lines in load: pitch 55 + 150 * load, sub 0.501 * pitch, cutoff 400 +
  // 1600 * load, gain 0.05 + 0.07 * load. Load 0.8 gives 175, 87.675, 1680 and 0.106. Off road the
  // cutoff is 150 lower, and when not active the gain is 0 while the pitch still follows the load.
  const char* name;
  double load;
  bool offroad, active;
  float pitch, sub, cutoff, gain;
  friend void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }
};

class EngineTest : public SynthFixture, public testing::WithParamInterface<EngineCase> {};

TEST_P(EngineTest, SettlesOnItsTargetsAndSoundsThem) {
  const EngineCase c = GetParam();
  synth.unlock();
  // The first second is thrown away because the parameters glide to their targets; only the second
  // one, with steady tones, is measured.
  drive(1.0, c.load, false, c.offroad, c.active);
  const std::vector<float> heard = drive(1.0, c.load, false, c.offroad, c.active);
  const SoundSynth::Graph& g = synth.graph();
  EXPECT_NEAR(value(g.osc, ParamSlot::Frequency), c.pitch, 1e-3);
  EXPECT_NEAR(value(g.osc2, ParamSlot::Frequency), c.sub, 1e-3);
  EXPECT_NEAR(value(g.lp, ParamSlot::Frequency), c.cutoff, 1e-2);
  EXPECT_NEAR(value(g.eg), c.gain, 1e-6);
  // The gain never left zero here, so exact silence is expected and there is no tone to measure
  // below.
  if (c.gain == 0.0f) {
    EXPECT_EQ(peak(heard), 0.0);
    return;
  }
  EXPECT_NEAR(platform::audio::dominantFrequency(heard, kRate, c.pitch - 5, c.pitch + 5), c.pitch, 0.1);
  EXPECT_NEAR(platform::audio::dominantFrequency(heard, kRate, c.sub - 5, c.sub + 5), c.sub, 0.1);
  // The sawtooth's harmonics n at 0.7 * gain * 2/(n pi), shaped by the low-pass at the cutoff.
  Biquad lp;
  lp.configure(c.cutoff, Biquad::kDefaultQ, kRate);
  // These harmonics fall on both sides of the cutoff. In the Racing case they are 175, 700 and
  // 1750 Hz against 1680, so the filter's slope is tested as well as its pass band. The fourth
  // would be 0.7 * 0.106 * 2 / (4 pi), about 0.0118, before filtering.
  for (const int n : {1, 4, 10}) {
    const double f = n * c.pitch;
    const double expected = 0.7 * c.gain * 2.0 / (n * std::numbers::pi) * lp.magnitudeAt(f, kRate);
    EXPECT_NEAR(toneAmplitude(heard, f, kRate), expected, expected * 0.03) << "harmonic " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Sound, EngineTest,
                         testing::Values(EngineCase{"Racing", 0.8, false, true, 175.0f, 87.675f, 1680.0f, 0.106f},
                                         EngineCase{"OffRoad", 0.8, true, true, 175.0f, 87.675f, 1530.0f, 0.106f},
                                         EngineCase{"Countdown", 0.0, false, true, 55.0f, 27.555f, 400.0f, 0.05f},
                                         EngineCase{"Menu", 0.3, false, false, 100.0f, 50.1f, 880.0f, 0.0f}),
                         [](const testing::TestParamInfo<EngineCase>& info) { return info.param.name; });

TEST_F(SoundSynthTest, SkidHissIsBandPassedNoiseWhileDrifting) {
  synth.unlock();
  drive(0.5, 0.0, true, false, false);  // drifting in the menu: the hiss alone
  const std::vector<float> hiss = drive(1.0, 0.0, true, false, false);
  EXPECT_NEAR(value(synth.graph().sqg), 0.06f, 1e-6);
  // White noise through a band-pass at 2400 Hz, Q 6: its level is far higher at the centre.
  double centre = 0.0;
  double away = 0.0;
  // A single bin of noise varies at random, so nine tones 10 Hz apart are summed. The comparison
  // bands lie two octaves below and above the centre, and the centre must beat five times both
  // together.
  for (int k = -4; k <= 4; ++k) {
    centre += toneAmplitude(hiss, 2400 + 10 * k, kRate);
    away += toneAmplitude(hiss, 600 + 10 * k, kRate) + toneAmplitude(hiss, 9600 + 10 * k, kRate);
  }
  EXPECT_GT(centre, 5 * away);
  EXPECT_GT(rms(hiss), 0.003);

  drive(1.0, 0.0, false, false, false);
  EXPECT_LT(value(synth.graph().sqg), 1e-8);
}

TEST_F(SoundSynthTest, MutingFadesTheEngineAndSkidWithTheirTimeConstants) {
  synth.unlock();
  drive(1.0, 0.8, true, false, true);
  const SoundSynth::Graph& g = synth.graph();
  ASSERT_NEAR(value(g.eg), 0.106f, 1e-5);
  ASSERT_NEAR(value(g.sqg), 0.06f, 1e-5);

  synth.muted = true;
  const std::vector<float> first = drive(0.1, 0.8, true, false, true);
  // After 0.1 s the engine is down by one time constant and the skid by two, so the constants are
  // 0.1 s and 0.05 s: about 0.039 and 0.0081 remain.
  EXPECT_NEAR(value(g.eg), 0.106 * std::exp(-1.0), 2e-4);
  EXPECT_NEAR(value(g.sqg), 0.06 * std::exp(-2.0), 2e-4);
  const std::vector<float> second = drive(0.1, 0.8, true, false, true);
  EXPECT_NEAR(value(g.eg), 0.106 * std::exp(-2.0), 2e-4);
  // A glide, not a cut: still sounding after the mute, quieter as it goes.
  const double early = rms(std::span(first).subspan(0, 960));
  EXPECT_GT(early, 0.01);
  EXPECT_LT(rms(second), rms(first));

  synth.muted = false;
  drive(1.0, 0.8, false, false, true);
  EXPECT_NEAR(value(g.eg), 0.106f, 1e-5);
}

}  // namespace
}  // namespace ui::sound
