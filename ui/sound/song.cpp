/*
 * Turns a song's text patterns into pitches and its bar numbers into sections and lengths.
 * sectionOfBar finds the section, patternStep picks a character from one of its patterns,
 * noteOffset reads that as scale steps, and scaleNote and noteHz carry them on to a frequency. The
 * functions hold no state, and songBars and sectionOfBar walk the order by the same rules, so
 * their bar counts agree.
 */
#include "ui/sound/song.h"

#include <algorithm>
#include <cmath>

namespace ui::sound {

namespace {

constexpr std::array<std::array<int, 7>, 4> kScales{{
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 3, 5, 7, 8, 10},  // natural minor
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 2, 4, 5, 7, 9, 10},  // mixolydian
}};

}  // namespace

char patternStep(const char* pattern, int index) {
  if (!pattern || index < 0) return '\0';
  for (const char* p = pattern; *p; ++p) {
    if (*p == ' ' || *p == '|') continue;
    if (index-- == 0) return *p;
  }
  return '\0';
}

int noteOffset(char step) {
  if (step >= '0' && step <= '9') return step - '0';
  if (step >= 'a' && step <= 'e') return 10 + (step - 'a');
  return -1;
}

int scaleNote(int tonic, Scale scale, int steps) {
  const auto& degrees = kScales[static_cast<std::size_t>(scale) % kScales.size()];
  // Rounds down, not towards zero, so the degree stays within 0 to 6: step -1 in major gives
  // octave -1 and degree 6, so tonic - 12 + 11, a semitone below.
  const int octave = steps >= 0 ? steps / 7 : -((-steps + 6) / 7);
  const int degree = steps - octave * 7;
  return tonic + 12 * octave + degrees[static_cast<std::size_t>(degree)];
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

double barSeconds(const Song& song, double tempoScale) {
  const double bpm = std::isfinite(song.bpm) ? std::clamp(song.bpm, kMinBpm, kMaxBpm) : 120.0;
  const double scale = std::isfinite(tempoScale) && tempoScale > 0.0 ? tempoScale : 1.0;
  return 4.0 * 60.0 / (bpm * scale);
}

int sectionBars(const Section& section) { return std::clamp(section.bars, 1, kBarsPerSection); }

int songBars(const Song& song) {
  int bars = 0;
  for (const std::uint8_t index : song.order) {
    if (index < song.sections.size()) bars += sectionBars(song.sections[index]);
  }
  return bars;
}

const Section* sectionOfBar(const Song& song, std::int64_t bar, int& barInSection) {
  for (const std::uint8_t index : song.order) {
    if (index >= song.sections.size()) continue;
    const Section& section = song.sections[index];
    if (bar < sectionBars(section)) {
      barInSection = static_cast<int>(bar);
      return &section;
    }
    // With sections of 4 and 2 bars, bar 5 becomes bar 1 of the second.
    bar -= sectionBars(section);
  }
  return nullptr;
}

}  // namespace ui::sound
