/*
 * Measures rendered samples with functions that keep no state. toneAmplitude multiplies the span
 * by one rotating probe and sums the result. dominantFrequency calls it for each candidate, so a
 * search costs one full pass over the samples per frequency tried. rms and peak take a single pass
 * and give 0 for an empty span.
 */
#include "platform/audio/signal_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace platform::audio {

double toneAmplitude(std::span<const float> samples, double frequency, double sampleRate) {
  const std::size_t n = samples.size();
  if (n < 2) return 0.0;
  const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
  // Both the probe and the Hann window advance by complex rotation, renormalised now and then.
  const std::complex<double> step = std::polar(1.0, -w);
  // Dividing by n - 1 puts the window's zeros on the first and last samples: n = 5 gives weights
  // 0, 0.5, 1, 0.5, 0.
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
    // Rounding makes the length of a repeated product drift from 1, which would weight later
    // samples wrongly.
    if ((i & 1023) == 1023) {
      turn /= std::abs(turn);
      windowTurn /= std::abs(windowTurn);
    }
  }
  // A real sine puts half its amplitude at the negative frequency, hence the 2; windowSum removes
  // the window's gain.
  return 2.0 * std::abs(sum) / windowSum;
}

double dominantFrequency(std::span<const float> samples, double sampleRate, double lo, double hi, double resolution) {
  // A coarse scan finds the peak's lobe; halving steps around the best point refine it.
  double step = std::max((hi - lo) / 200.0, resolution);
  double best = lo;
  double bestLevel = -1.0;
  for (double f = lo; f <= hi; f += step) {
    const double level = toneAmplitude(samples, f, sampleRate);
    if (level > bestLevel) {
      bestLevel = level;
      best = f;
    }
  }
  while (step > resolution) {
    step /= 2.0;
    // Both candidates are computed before the loop body runs, so a win by the first does not move
    // the second.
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

}  // namespace platform::audio
