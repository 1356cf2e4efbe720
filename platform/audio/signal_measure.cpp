/*
 * Measures sound by direct numerical analysis of the sample span passed in, keeping no state
 * between calls. A windowed correlation against one probe frequency gives a tone's level, and the
 * frequency search calls it repeatedly, first over a grid and then in shrinking steps around the
 * best point. The tempo estimate works on an energy-rise curve instead, finding the lag at which
 * that curve best matches itself.
 */
#include "platform/audio/signal_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace platform::audio {

double toneAmplitude(std::span<const float> samples, double frequency, double sampleRate) {
  const std::size_t n = samples.size();
  if (n < 2) return 0.0;
  const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
  // Both the probe and the Hann window advance by complex rotation, renormalised now and then.
  const std::complex<double> step = std::polar(1.0, -w);
  const std::complex<double> windowStep = std::polar(1.0, 2.0 * std::numbers::pi / static_cast<double>(n - 1));
  std::complex<double> turn(1.0, 0.0);
  std::complex<double> windowTurn(1.0, 0.0);
  std::complex<double> sum(0.0, 0.0);
  double windowSum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * windowTurn.real();
    sum += turn * (hann * samples[i]);
    windowSum += hann;
    turn *= step;
    windowTurn *= windowStep;
    // Repeated multiplication lets rounding errors change the length of these unit vectors, so
    // every 1024 samples both are scaled back to length 1.
    if ((i & 1023) == 1023) {
      turn /= std::abs(turn);
      windowTurn /= std::abs(windowTurn);
    }
  }
  // A real sine of amplitude A splits into two halves at plus and minus its frequency, so the sum
  // comes to about A/2 times the window's total weight. Doubling and dividing by that weight gives
  // A.
  return 2.0 * std::abs(sum) / windowSum;
}

double dominantFrequency(std::span<const float> samples, double sampleRate, double lo, double hi, double resolution) {
  // A coarse scan finds the peak's lobe; halving steps around the best point refine it.
  double step = std::max((hi - lo) / 200.0, resolution);
  double best = lo;
  double bestLevel = -1.0;
  // A sweep of at most about 200 steps of the same size, whose last may land on `hi`.
  for (double f = lo; f <= hi; f += step) {  // NOLINT(clang-analyzer-security.FloatLoopCounter)
    const double level = toneAmplitude(samples, f, sampleRate);
    if (level > bestLevel) {
      bestLevel = level;
      best = f;
    }
  }
  // With lo 100, hi 500 and resolution 0.01 the scan step is 2 Hz; eight halvings bring it to
  // about 0.008 and end the loop. Both probes of a pass are computed from the best point before
  // the pass starts.
  while (step > resolution) {
    step /= 2.0;
    for (const double f : {best - step, best + step}) {
      const double level = toneAmplitude(samples, f, sampleRate);
      if (level > bestLevel) {
        bestLevel = level;
        best = f;
      }
    }
  }
  return best;
}

double rms(std::span<const float> samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (const float s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

double peak(std::span<const float> samples) {
  double p = 0.0;
  for (const float s : samples) p = std::max(p, static_cast<double>(std::abs(s)));
  return p;
}

double onsetTempo(std::span<const float> samples, double sampleRate, double loBpm, double hiBpm) {
  constexpr std::size_t kHop = 128;
  constexpr std::size_t kWindow = 256;
  // Written as a negation so that NaN limits are refused too.
  if (!(loBpm > 0.0 && hiBpm > loBpm) || samples.size() < kWindow * 4) return 0.0;
  // The onset curve: how much the log energy rises from one hop to the next.
  std::vector<double> onset;
  double previous = 0.0;
  for (std::size_t at = 0; at + kWindow <= samples.size(); at += kHop) {
    double energy = 0.0;
    for (std::size_t i = at; i < at + kWindow; ++i) energy += static_cast<double>(samples[i]) * samples[i];
    // The small offset keeps the logarithm finite for digital silence.
    const double level = std::log(energy + 1e-9);
    // The first window has nothing to compare with, and falls in level count as zero.
    onset.push_back(at == 0 ? 0.0 : std::max(0.0, level - previous));
    previous = level;
  }
  double mean = 0.0;
  for (const double v : onset) mean += v;
  mean /= static_cast<double>(onset.size());
  // Without removing the mean, the curve's constant part would correlate at every lag and hide the
  // beat.
  for (double& v : onset) v -= mean;
  const double hopsPerMinute = 60.0 * sampleRate / kHop;
  // At 48 kHz there are 22500 hops a minute, so 60 to 180 BPM becomes lags 375 down to 125.
  const auto lo = static_cast<std::size_t>(std::floor(hopsPerMinute / hiBpm));
  const auto hi = static_cast<std::size_t>(std::ceil(hopsPerMinute / loBpm));
  // The parabola below needs one lag on either side of the range, and each lag needs at least one
  // pair to average.
  if (lo < 1 || hi + 1 >= onset.size()) return 0.0;
  auto correlation = [&onset](std::size_t lag) {
    double sum = 0.0;
    for (std::size_t i = lag; i < onset.size(); ++i) sum += onset[i] * onset[i - lag];
    // Averaging over the pairs keeps long lags, which have fewer of them, comparable with short
    // ones.
    return sum / static_cast<double>(onset.size() - lag);
  };
  std::vector<double> r(hi + 2, 0.0);
  for (std::size_t lag = lo - 1; lag <= hi + 1; ++lag) r[lag] = correlation(lag);
  std::size_t best = lo;
  for (std::size_t lag = lo; lag <= hi; ++lag) {
    if (r[lag] > r[best]) best = lag;
  }
  if (r[best] <= 0.0) return 0.0;
  // The peak between hops, from the parabola through it and its neighbours.
  const double a = r[best - 1], b = r[best], c = r[best + 1];
  const double denominator = a - 2.0 * b + c;
  // For neighbours 0.6 and 0.8 around a peak of 1.0 the shift is 0.5 * -0.2 / -0.6, about 0.17
  // hops towards the larger neighbour. A curve that does not bend downwards has no summit to find,
  // so the whole lag is kept.
  const double shift = denominator < 0.0 ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5) : 0.0;
  return hopsPerMinute / (static_cast<double>(best) + shift);
}

}  // namespace platform::audio
