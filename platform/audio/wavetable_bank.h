// Band-limited single-cycle tables for the oscillator shapes.
//
// Each shape is kept as a ladder of tables, one per octave of fundamental frequency; the table
// for an octave holds only the harmonics that stay below half the sample rate at the top of that
// octave, so a high tone (a 2 kHz square, a rising sweep) never folds harmonics back down into
// audible noise. The tables are built once per sample rate by an inverse FFT of the shape's
// Fourier series, with the true series amplitudes (a unit square's fundamental is 4/pi), so the
// level of each harmonic is known exactly.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/audio/audio_types.h"

namespace platform::audio {

class WavetableBank {
 public:
  static constexpr std::size_t kTableSize = 2048;
  static constexpr std::size_t kOctaves = 11;

  explicit WavetableBank(double sampleRate);

  double sampleRate() const { return sampleRate_; }

  // The table to play `wave` at `frequency` Hz, or nullptr above half the sample rate (nothing
  // audible can be made there). Tables hold kTableSize + 1 samples; the last repeats the first.
  const float* table(Wave wave, double frequency) const;

  // Value of the band-limited wave at `phase` (0..1) through linear interpolation.
  static float sample(const float* table, double phase) {
    const double pos = phase * static_cast<double>(kTableSize);
    const auto i = static_cast<std::size_t>(pos);
    const auto frac = static_cast<float>(pos - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * frac;
  }

  // Amplitude of the fundamental of each unit wave (what a Fourier analysis of the output finds).
  static double fundamentalAmplitude(Wave wave);

 private:
  using Table = std::vector<float>;
  double sampleRate_;
  double baseFrequency_;  // top fundamental of the first octave
  std::array<std::array<Table, kOctaves>, 4> tables_;
};

}  // namespace platform::audio
