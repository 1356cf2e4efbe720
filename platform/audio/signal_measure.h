// Measurements on rendered sound: the level of one frequency (a Hann-windowed single-bin DFT,
// scaled so a sine of amplitude A reads A), the strongest frequency in a range, RMS and peak, and
// the tempo of a piece of music.
// Used to check what the synthesiser plays and to summarise recordings.
#pragma once

#include <span>

namespace platform::audio {

double toneAmplitude(std::span<const float> samples, double frequency, double sampleRate);
// The frequency between lo and hi (Hz) with the greatest toneAmplitude, refined to `resolution`.
double dominantFrequency(std::span<const float> samples, double sampleRate, double lo, double hi,
                         double resolution = 0.01);
double rms(std::span<const float> samples);
// The beat of a rendered piece from its onsets (rises in short-time energy), in beats a minute:
// the strongest period of the onset curve between loBpm and hiBpm. 0 when there is none.
double onsetTempo(std::span<const float> samples, double sampleRate, double loBpm, double hiBpm);
double peak(std::span<const float> samples);

}  // namespace platform::audio
