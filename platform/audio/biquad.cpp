/*
 * Derives the filter's coefficients, already divided by a0 so that processing a sample needs no
 * division, and evaluates the response they give.
 */
#include "platform/audio/biquad.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace platform::audio {

void Biquad::configure(double frequency, double q, double sampleRate) {
  // Compares the raw arguments, before clamping. The sample rate is not compared, so a change in
  // it alone keeps the old coefficients.
  if (frequency == frequency_ && q == q_) return;
  if (!std::isfinite(frequency) || !std::isfinite(q)) return;  // keep the last good response
  frequency_ = frequency;
  q_ = q;
  const double nyquist = sampleRate / 2.0;
  // Keep the cutoff strictly inside (0, nyquist) and Q positive so the filter stays defined.
  const double f = std::clamp(frequency, 1.0, nyquist * 0.9999);
  const double qq = std::max(q, 1e-4);
  const double w0 = 2.0 * std::numbers::pi * f / sampleRate;
  const double cosw = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * qq);
  const double a0 = 1.0 + alpha;
  switch (type_) {
    case FilterType::LowPass:
      b0_ = (1.0 - cosw) / 2.0 / a0;
      b1_ = (1.0 - cosw) / a0;
      b2_ = b0_;
      break;
    case FilterType::BandPass:
      b0_ = alpha / a0;
      b1_ = 0.0;
      b2_ = -alpha / a0;
      break;
  }
  a1_ = -2.0 * cosw / a0;
  a2_ = (1.0 - alpha) / a0;
}

// Evaluates the transfer function on the unit circle, where z1 stands for a delay of one sample
// and z2 for two.
double Biquad::magnitudeAt(double frequency, double sampleRate) const {
  const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
  const std::complex<double> z1 = std::polar(1.0, -w);
  const std::complex<double> z2 = z1 * z1;
  return std::abs((b0_ + b1_ * z1 + b2_ * z2) / (1.0 + a1_ * z1 + a2_ * z2));
}

}  // namespace platform::audio
