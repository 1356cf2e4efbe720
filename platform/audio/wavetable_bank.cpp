/*
 * Builds every oscillator table once in the constructor and afterwards only selects among them.
 * For each shape and octave the harmonic amplitudes are placed in a spectrum, an inverse FFT turns
 * that into one cycle, and the lookup maps a frequency to the octave whose harmonics fit below
 * half the sample rate.
 */
#include "platform/audio/wavetable_bank.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace platform::audio {
namespace {

using Complex = std::complex<double>;

// In-place inverse FFT (radix 2, no scaling): x[j] = sum_k X[k] e^{2 pi i k j / N}.
void inverseFft(std::vector<Complex>& a) {
  const std::size_t n = a.size();
  // Bit-reversal reordering: j counts upwards with its bits mirrored, and the i < j test swaps
  // each pair once instead of swapping it back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Butterfly passes merge transforms of length len / 2 into length len. The length must be a
  // power of two.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2.0 * std::numbers::pi / static_cast<double>(len);
    const Complex step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      Complex w(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const Complex u = a[i + k];
        const Complex v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Sine amplitude of harmonic n in the unit wave's Fourier series.
double harmonicAmplitude(Wave wave, std::size_t n) {
  const double pi = std::numbers::pi;
  const double k = static_cast<double>(n);
  switch (wave) {
    case Wave::Sine: return n == 1 ? 1.0 : 0.0;
    // The alternating signs make the wave start at zero and rise, with its jump at half a cycle.
    case Wave::Sawtooth: return (n % 2 == 1 ? 2.0 : -2.0) / (pi * k);
    case Wave::Square: return n % 2 == 1 ? 4.0 / (pi * k) : 0.0;
    case Wave::Triangle:
      if (n % 2 == 0) return 0.0;
      // Signs alternate over the odd harmonics: n = 1 is positive, 3 negative, 5 positive.
      return ((n / 2) % 2 == 0 ? 8.0 : -8.0) / (pi * pi * k * k);
  }
  return 0.0;
}

std::vector<float> buildTable(Wave wave, std::size_t harmonics) {
  constexpr std::size_t size = WavetableBank::kTableSize;
  std::vector<Complex> spectrum(size);
  // Bins n and size - n hold conjugate values, so their sum is the real wave a * sin(2 pi n j /
  // size).
  for (std::size_t n = 1; n <= harmonics && n < size / 2; ++n) {
    const double a = harmonicAmplitude(wave, n);
    spectrum[n] = Complex(0.0, -a / 2.0);
    spectrum[size - n] = Complex(0.0, a / 2.0);
  }
  inverseFft(spectrum);
  std::vector<float> table(size + 1);
  for (std::size_t j = 0; j < size; ++j) table[j] = static_cast<float>(spectrum[j].real());
  // The repeated sample lets interpolation read index i + 1 at the end of the cycle without
  // wrapping.
  table[size] = table[0];
  return table;
}

}  // namespace

WavetableBank::WavetableBank(double sampleRate)
    : sampleRate_(sampleRate), baseFrequency_(sampleRate / static_cast<double>(kTableSize)) {
  for (std::size_t w = 0; w < tables_.size(); ++w) {
    const auto wave = static_cast<Wave>(w);
    for (std::size_t octave = 0; octave < kOctaves; ++octave) {
      // Harmonics that stay below half the sample rate at the octave's top fundamental.
      const std::size_t harmonics = (kTableSize / 2) >> octave;
      // A sine has just its first harmonic, so each octave can share the same content.
      if (wave == Wave::Sine && octave > 0) {
        tables_[w][octave] = tables_[w][0];
      } else {
        tables_[w][octave] = buildTable(wave, harmonics);
      }
    }
  }
}

const float* WavetableBank::table(Wave wave, double frequency) const {
  const double f = std::abs(frequency);
  if (f >= sampleRate_ / 2.0) return nullptr;
  std::size_t octave = 0;
  // At 48 kHz the base is 23.4375 Hz. For 100 Hz the ratio is about 4.27, which frexp splits into
  // 0.53 and exponent 3; octave 3 holds 128 harmonics and serves up to 187.5 Hz, where the top one
  // reaches 24 kHz. An exact power of two has mantissa 0.5 and belongs to the octave below, whose
  // top it is.
  if (f > baseFrequency_) {
    int exponent = 0;
    const double mantissa = std::frexp(f / baseFrequency_, &exponent);
    octave = static_cast<std::size_t>(mantissa == 0.5 ? exponent - 1 : exponent);
  }
  if (octave >= kOctaves) octave = kOctaves - 1;
  return tables_[static_cast<std::size_t>(wave)][octave].data();
}

double WavetableBank::fundamentalAmplitude(Wave wave) { return harmonicAmplitude(wave, 1); }

}  // namespace platform::audio
