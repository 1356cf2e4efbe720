// A second-order IIR filter with the usual audio-EQ-cookbook low-pass and band-pass forms.
//
// Low-pass: a flat pass band below the cutoff (at Q = 1/sqrt(2), the default, no resonant peak);
// Q above that adds a peak at the cutoff. Band-pass: the constant-peak form, unity gain at the
// centre frequency, with Q the centre over the bandwidth. Coefficients are recomputed only when
// the frequency or Q moves; the state is kept in double precision (transposed direct form II)
// so a low cutoff at a high sample rate stays stable and quiet.
#pragma once

#include "platform/audio/audio_types.h"

namespace platform::audio {

class Biquad {
 public:
  static constexpr float kDefaultQ = 0.70710678f;

  void setType(FilterType type) {
    type_ = type;
    frequency_ = -1.0;  // force a recompute
  }
  FilterType type() const { return type_; }

  // Sets the coefficients for a frequency (Hz) and Q; cheap when neither changed.
  void configure(double frequency, double q, double sampleRate);

  float process(float in) {
    const double x = in;
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }

  void clearState() { z1_ = z2_ = 0.0; }

  // Magnitude of the response at `frequency` Hz for the current coefficients.
  double magnitudeAt(double frequency, double sampleRate) const;

 private:
  FilterType type_ = FilterType::LowPass;
  double frequency_ = -1.0;
  double q_ = -1.0;
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace platform::audio
