#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_context.h"
#include "platform/audio/signal_measure.h"
#include "platform/audio/wavetable_bank.h"

namespace platform::audio {
namespace {

// The output clips at full scale, which would add harmonics of its own: every test signal is
// played at this level and measured against it.
constexpr double kLevel = 0.2;

// Renders `seconds` of one oscillator at kLevel, optionally through a filter.
std::vector<float> play(double rate, Wave wave, float freq, double seconds, FilterType* filter = nullptr,
                        float cutoff = 0.0f, float q = Biquad::kDefaultQ) {
  AudioContext ctx(rate);
  const NodeId osc = ctx.createOscillator(wave, freq);
  NodeId last = osc;
  if (filter) {
    const NodeId f = ctx.createBiquad(*filter, cutoff, q);
    ctx.connect(osc, f);
    last = f;
  }
  const NodeId level = ctx.createGain(static_cast<float>(kLevel));
  ctx.connect(last, level);
  ctx.connect(level, ctx.destination());
  ctx.start(osc, 0);
  ctx.commit();
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  ctx.render(out.data(), out.size());
  return out;
}

TEST(Oscillator, EachShapeHasItsFourierFundamentalAndHarmonics) {
  struct Case {
    Wave wave;
    double fundamental;  // amplitude of the first harmonic of the unit wave
    double second;       // of the second
    double third;        // of the third
  };
  const double pi = 3.14159265358979;
  for (const Case c : {Case{Wave::Sawtooth, 2 / pi, 1 / pi, 2 / (3 * pi)}, Case{Wave::Square, 4 / pi, 0, 4 / (3 * pi)},
                       Case{Wave::Triangle, 8 / (pi * pi), 0, 8 / (9 * pi * pi)}}) {
    SCOPED_TRACE(static_cast<int>(c.wave));
    EXPECT_NEAR(WavetableBank::fundamentalAmplitude(c.wave), c.fundamental, 1e-12);
    const std::vector<float> out = play(48000, c.wave, 440.0f, 0.5);
    EXPECT_NEAR(toneAmplitude(out, 440, 48000), kLevel * c.fundamental, 0.001);
    EXPECT_NEAR(toneAmplitude(out, 880, 48000), kLevel * c.second, 0.001);
    EXPECT_NEAR(toneAmplitude(out, 1320, 48000), kLevel * c.third, 0.001);
    EXPECT_NEAR(dominantFrequency(out, 48000, 400, 480), 440.0, 0.05);
  }
}

TEST(Oscillator, HighSquareLeavesNoAudibleAliases) {
  // A naive 2 kHz square folds its upper harmonics back below 20 kHz at about -30 dB; the
  // band-limited one must keep everything off the odd harmonics far below that.
  for (const double rate : {44100.0, 48000.0}) {
    SCOPED_TRACE(rate);
    const std::vector<float> full = play(rate, Wave::Square, 2000.0f, 0.5);
    const std::span<const float> out = std::span(full).subspan(full.size() / 4, full.size() / 2);
    const double fundamental = toneAmplitude(out, 2000, rate);
    double worst = 0.0;
    double worstAt = 0.0;
    for (double f = 50; f < 20000; f += 25) {
      const double nearestOdd = 2000.0 * (2.0 * std::round((f / 2000.0 - 1.0) / 2.0) + 1.0);
      if (std::abs(f - nearestOdd) < 150) continue;
      const double level = toneAmplitude(out, f, rate);
      if (level > worst) {
        worst = level;
        worstAt = f;
      }
    }
    EXPECT_LT(20 * std::log10(worst / fundamental), -70.0) << "at " << worstAt << " Hz";
  }
}

TEST(Oscillator, AboveHalfTheSampleRateIsSilent) {
  const std::vector<float> out = play(48000, Wave::Sawtooth, 30000.0f, 0.01);  // 48 kHz: 24 kHz top
  EXPECT_EQ(peak(out), 0.0);
}

TEST(Biquad, LowPassAndBandPassFollowTheirCookbookResponses) {
  struct Case {
    FilterType type;
    float cutoff, q, probe;
    double gain;  // expected magnitude at the probe frequency
  };
  // Low-pass: Q at the cutoff (-3 dB for the default), about 1/16 two octaves up.
  // Band-pass, Q 6: unity at the centre, 1/sqrt(1 + Q^2 (f/f0 - f0/f)^2) away from it.
  const double off = 1.0 / std::sqrt(1.0 + 36.0 * 2.25);
  for (const Case c :
       {Case{FilterType::LowPass, 1680, Biquad::kDefaultQ, 1680, Biquad::kDefaultQ},
        Case{FilterType::LowPass, 1680, Biquad::kDefaultQ, 175, 1.0},
        Case{FilterType::LowPass, 1000, Biquad::kDefaultQ, 4000, 1.0 / 16.0},
        Case{FilterType::LowPass, 1000, 4.0f, 1000, 4.0}, Case{FilterType::BandPass, 2400, 6, 2400, 1.0},
        Case{FilterType::BandPass, 2400, 6, 1200, off}, Case{FilterType::BandPass, 2400, 6, 4800, off}}) {
    SCOPED_TRACE(testing::Message() << c.cutoff << " Q " << c.q << " at " << c.probe);
    FilterType type = c.type;
    const std::vector<float> out = play(48000, Wave::Sine, c.probe, 0.5, &type, c.cutoff, c.q);
    const double measured = toneAmplitude(std::span(out).subspan(12000), c.probe, 48000) / kLevel;
    EXPECT_NEAR(measured, c.gain, c.gain * 0.05);
  }
}

}  // namespace
}  // namespace platform::audio
