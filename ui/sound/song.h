// A song as data: its tempo, key and instruments, and sections of four bars played in a set
// order. The music player reads it step by step (sixteen steps to a bar); nothing is recorded.
//
// Patterns are text, one character a step; spaces and '|' are only for the eye. In note
// patterns '.' is a rest, '-' holds the note before, and '0'-'9', 'a'-'e' are 0 to 14 steps up
// the song's scale: the lead counts from the key's tonic, the bass and the arpeggio from the
// root of the bar's chord, so one figure follows the harmony. In drum patterns 'x' is a hit, 'o'
// a softer one and anything else nothing. A pattern shorter than its bar, or missing, is silent
// where it has no step; a character it does not know is a rest; a note out of the playable range
// is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/audio/audio_types.h"

namespace ui::sound {

inline constexpr int kStepsPerBar = 16;
inline constexpr int kBarsPerSection = 4;

enum class Scale : std::uint8_t { Major, Minor, Dorian, Mixolydian };

// How one of the pitched instruments sounds: its waveform, the octave its patterns count from
// (added to the key's tonic), its peak level, the low-pass its bus applies and its envelope.
struct Voice {
  platform::audio::Wave wave = platform::audio::Wave::Triangle;
  int octave = 0;
  float gain = 0.0f;       // 0 leaves the instrument out
  float cutoff = 4000.0f;  // Hz
  float attack = 0.005f;   // seconds to the peak
  float decay = 0.2f;      // seconds from the peak down to the sustain level
  float sustain = 0.5f;    // share of the peak held until the note ends
  float release = 0.08f;   // seconds to fade after the note ends
};

struct Drums {
  float gain = 0.0f;  // 0 leaves the drums out
};

struct Section {
  std::array<std::int8_t, kBarsPerSection> chords{};  // each bar's chord root, in scale steps from the tonic
  const char* lead = nullptr;                         // 64 steps over the four bars
  const char* bass = nullptr;                         // one bar, on every bar's chord
  const char* arp = nullptr;                          // one bar, on every bar's chord
  const char* kick = nullptr;                         // one bar each, on every bar
  const char* snare = nullptr;
  const char* hat = nullptr;
  const char* fill = nullptr;  // the snare of the fourth bar, when it differs
  bool pad = false;            // the bar's chord held under it
  int bars = kBarsPerSection;  // 1 to 4: a shorter section plays its first bars only
};

struct Song {
  const char* name = "";
  double bpm = 120.0;
  int tonic = 60;  // MIDI note of the key's tonic
  Scale scale = Scale::Major;
  Voice lead, bass, arp, pad;
  Drums drums;
  std::span<const Section> sections;
  std::span<const std::uint8_t> order;  // sections in playing order; an index out of range is skipped
  bool loop = true;                     // false: played once (the stingers)
};

// Tempos the player keeps to, whatever a table says.
inline constexpr double kMinBpm = 40.0;
inline constexpr double kMaxBpm = 240.0;
// MIDI notes an instrument plays; others are skipped.
inline constexpr int kLowestNote = 21;
inline constexpr int kHighestNote = 108;

// The step at `index` of a pattern ('\0' past its end or for none), skipping spaces and '|'.
char patternStep(const char* pattern, int index);
// Scale steps a note character stands for, or -1 for a rest, a hold or an unknown character.
int noteOffset(char step);
// The MIDI note `steps` scale steps above the tonic (steps may be negative).
int scaleNote(int tonic, Scale scale, int steps);
double noteHz(int midi);
// Seconds a bar lasts at the song's tempo (kept within kMinBpm..kMaxBpm), times `tempoScale`.
double barSeconds(const Song& song, double tempoScale = 1.0);
// Bars the song plays before it repeats (only sections that exist count).
int songBars(const Song& song);
// Bars a section plays (its `bars`, kept within 1..kBarsPerSection).
int sectionBars(const Section& section);
// The section that bar `bar` of the song (from its start, once through) lies in, with the bar's
// place in it; nullptr past the end.
const Section* sectionOfBar(const Song& song, std::int64_t bar, int& barInSection);

}  // namespace ui::sound
