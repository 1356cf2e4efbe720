// The songs as a composer writes them down: a chord a bar, a melody over four bars, figures for
// the bass and the arpeggio that follow the chords, and drum bars. See song.h for the notation.
// Chord roots count scale steps up from the tonic: 0 the tonic, 3 the fourth, 4 the fifth, 5 the
// sixth. Each theme runs for more than a minute before it repeats.
#include "ui/sound/song_book.h"

#include <array>

namespace ui::sound {

namespace {

using platform::audio::Wave;

// Drum bars shared by the songs.
constexpr const char* kFourOnFloor = "x...x...x...x...";
constexpr const char* kBackbeat = "....x.......x...";
constexpr const char* kBackbeatFill = "....x.......x.xx";
constexpr const char* kOffbeatHats = "..x...x...x...x.";
constexpr const char* kEighthHats = "x.o.x.o.x.o.x.o.";

// The menu: an easy-going theme in D major, a melody that asks and answers over I-vi-IV-V, a
// bridge that lifts to the fourth, and a quiet bar-long break before it comes round again.
constexpr const char* kMenuBass = "0---..0.4---..4.";
constexpr const char* kMenuArp = "0.2.4.7.9.7.4.2.";
constexpr std::array<Section, 5> kMenuSections{{
    {{0, 5, 3, 4},
     "9-7-b---9-8-7--- 5-7-9---8-7-5--- 3-5-7-8-9---7--- 4---6---8-------",
     kMenuBass,
     nullptr,
     "x.......x.......",
     kBackbeat,
     kOffbeatHats,
     kBackbeatFill,
     false},
    {{0, 5, 3, 4},
     "9-7-b---c-b-9--- 8-9-8-7-5---7--- 3-5-7---8-9-a-9- 8---6---7-------",
     kMenuBass,
     kMenuArp,
     "x.......x.......",
     kBackbeat,
     kOffbeatHats,
     kBackbeatFill,
     false},
    {{3, 4, 2, 5},
     "a-------9---7--- 8-------b---8--- 9-------6---9--- 7-------5-------",
     "0-------4-------",
     kMenuArp,
     "x.....x.x.......",
     kBackbeat,
     kEighthHats,
     kBackbeatFill,
     true},
    {{0, 3, 5, 4},
     "7.......9....... a.......9....... 7.......5....... 4---------------",
     "0---------------",
     kMenuArp,
     nullptr,
     nullptr,
     kOffbeatHats,
     nullptr,
     true},
    {{3, 4, 0, 0},
     "a-9-a-b---a-9--- 8-9-8-6-4---8--- 7---9---b---9--- 7---------------",
     kMenuBass,
     kMenuArp,
     "x.......x.......",
     kBackbeat,
     kEighthHats,
     "....x...x...xxxx",
     true},
}};
constexpr std::array<std::uint8_t, 9> kMenuOrder{0, 1, 2, 1, 3, 0, 2, 4, 1};

// Sunny Circuit: bright and bouncy in E major, four on the floor, a hook over I-V-vi-IV that
// climbs higher the second time, a pre-chorus on ii-IV-V and a chorus of long notes.
constexpr const char* kSunnyBass = "0.0.7.0.0.0.7.4.";
constexpr const char* kSunnyArp = "0.4.7.4.0.4.7.4.";
constexpr const char* kSunnyHook = "b-b-c-b---9-7--- 8-8-9-8---6-4---";
constexpr std::array<Section, 5> kSunnySections{{
    {{0, 4, 5, 3},
     "b-b-c-b---9-7--- 8-8-9-8---6-4--- 5-7-9-c---b-9--- a-9-8-7-8-------",
     kSunnyBass,
     nullptr,
     kFourOnFloor,
     kBackbeat,
     kEighthHats,
     kBackbeatFill,
     false},
    {{0, 4, 5, 3},
     "b-b-c-b---9-7--- 8-8-9-8---6-4--- 5-7-9-c---e-c--- b---------------",
     kSunnyBass,
     kSunnyArp,
     kFourOnFloor,
     kBackbeat,
     kEighthHats,
     kBackbeatFill,
     false},
    {{1, 3, 4, 4},
     "8.8.8.9.a---9--- 7.7.7.8.9---8--- 6-8-b---c-b-a-9- 8---------------",
     "0-..0-..0-..4-..",
     kSunnyArp,
     "x.......x.......",
     kBackbeat,
     kOffbeatHats,
     "....x...x.x.xxxx",
     true},
    {{3, 4, 2, 5},
     "e-------c---b--- b-------9---8--- 9-------b---9--- c-------b-------",
     kSunnyBass,
     kSunnyArp,
     kFourOnFloor,
     kBackbeat,
     kEighthHats,
     kBackbeatFill,
     true},
    {{0, 0, 3, 3},
     "7...9...b...9... 7...9...b------- a...9...8...7... 8---------------",
     "0---------------",
     kSunnyArp,
     nullptr,
     nullptr,
     kEighthHats,
     "........x.x.xxxx",
     true},
}};
constexpr std::array<std::uint8_t, 10> kSunnyOrder{0, 1, 2, 3, 0, 1, 2, 3, 4, 3};

// Sunset Speedway: warm and laid back in A-flat major, a soft triangle melody over pads, a
// progression that starts away from home (IV-iii-vi-V), a turn to ii-V-I-vi, and a high
// solo over the pads before the theme returns.
constexpr const char* kSunsetBass = "0---..04-...7.4.";
constexpr const char* kSunsetArp = "0...4...7...9...";
constexpr std::array<Section, 4> kSunsetSections{{
    {{3, 2, 5, 4},
     "9---8-7-5---7--- 9---b-9-8------- 7---5-4-5-7-9--- 8---------------",
     kSunsetBass,
     nullptr,
     "x.....x...x.....",
     kBackbeat,
     "x.xox.xox.xox.xo",
     "....x.......x.oo",
     true},
    {{3, 2, 5, 4},
     "9---8-7-5---7--- 9---b-c-b------- c-b-9-b-9-8-7--- 7---------------",
     kSunsetBass,
     kSunsetArp,
     "x.....x...x.....",
     kBackbeat,
     "x.xox.xox.xox.xo",
     "....x.......x.oo",
     true},
    {{1, 4, 0, 5},
     "8-9-8-7-8---4--- 6-7-6-4-6---8--- 7-------9------- 5-------------..",
     "0---..0.4---2...",
     kSunsetArp,
     "x.....x...x.....",
     kBackbeat,
     "x.x.x.x.x.x.x.x.",
     "....x.......xooo",
     true},
    {{3, 2, 5, 4},
     "b.c.b.9.b------- 9.a.9.8.7------- 8.9.8.7.5---4--- 5---------------",
     "0---------------",
     "0.4.7.4.9.7.4.2.",
     "x.........x.....",
     "....o.......o...",
     "x.xox.xox.xox.xo",
     nullptr,
     true},
}};
constexpr std::array<std::uint8_t, 8> kSunsetOrder{0, 1, 2, 1, 3, 2, 0, 1};

// Night Ring: driving, in A minor, pumping eighths in the bass and a running arpeggio; a riff on
// i-VI-III-VII, a build on iv-v-VI-VII and a dark break with the pads alone.
constexpr const char* kNightBass = "0.0.0.0.0.0.7.0.";
constexpr const char* kNightArp = "0247024702470247";
constexpr std::array<Section, 4> kNightSections{{
    {{0, 5, 2, 6},
     "7-7-6-7-4---2-4- 5-5-4-5-2------- 4-4-2-4-0---2-4- 6-6-5-6-8---7---",
     kNightBass,
     nullptr,
     kFourOnFloor,
     kBackbeat,
     kEighthHats,
     kBackbeatFill,
     false},
    {{0, 5, 2, 6},
     "7-7-6-7-4---2-4- 5-5-4-5-9---7--- 9-9-7-9-b---9--- 8-8-7-6-7-------",
     kNightBass,
     kNightArp,
     kFourOnFloor,
     kBackbeat,
     kEighthHats,
     kBackbeatFill,
     false},
    {{3, 4, 5, 6},
     "3.3.3.3.4.4.4.4. 5.5.5.5.6.6.6.6. 7--------------- 6-------8-------",
     "0.0.0.0.0.0.0.0.",
     kNightArp,
     kFourOnFloor,
     "....x...x...x...",
     kEighthHats,
     "x.x.x.x.xxxxxxxx",
     true},
    {{0, 5, 2, 6},
     "7-------4------- 5-------2------- 2-------0------- 1-------6-------",
     "0---------------",
     kNightArp,
     nullptr,
     nullptr,
     "..x...x...x...x.",
     nullptr,
     true},
}};
constexpr std::array<std::uint8_t, 10> kNightOrder{0, 1, 2, 0, 1, 3, 3, 2, 0, 1};

// The stingers: a rising call on GO, a rush of snare and climbing notes for the final lap, a
// fanfare for the podium and a falling, gentle phrase for the places below.
constexpr std::array<Section, 1> kStartSections{{
    {{0, 0, 0, 0},
     "7.9.b.e---------",
     nullptr,
     nullptr,
     "x...........x...",
     "............x.xx",
     nullptr,
     nullptr,
     true,
     1},
}};
constexpr std::array<Section, 1> kFinalLapSections{{
    {{4, 4, 4, 4},
     "4.4.4.7-7.9.b-e-",
     "0.0.0.0.0.0.0.0.",
     nullptr,
     "x...x...x...x...",
     "....x.x.xoxoxxxx",
     nullptr,
     nullptr,
     false,
     1},
}};
constexpr std::array<Section, 1> kPodiumSections{{
    {{0, 4, 0, 0},
     "7-7-7-9---b----- e---------------",
     "0-..0-..4-..4-..",
     "0.2.4.7.9.7.4.2.",
     "x.......x...x...",
     "............xxxx",
     nullptr,
     nullptr,
     true,
     2},
}};
constexpr std::array<Section, 1> kFinishSections{{
    {{3, 0, 0, 0},
     "9---8---7---5--- 4---------------",
     "0-------0-------",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     true,
     2},
}};
constexpr std::array<std::uint8_t, 1> kOnce{0};

constexpr Voice kSquareLead{Wave::Square, 0, 0.05f, 3000.0f, 0.005f, 0.25f, 0.6f, 0.08f};
constexpr Voice kSawBass{Wave::Sawtooth, -2, 0.09f, 520.0f, 0.004f, 0.18f, 0.55f, 0.05f};
constexpr Voice kTriangleArp{Wave::Triangle, 1, 0.05f, 6000.0f, 0.003f, 0.12f, 0.0f, 0.05f};
constexpr Voice kWarmPad{Wave::Sawtooth, -1, 0.018f, 900.0f, 0.4f, 0.8f, 0.8f, 0.6f};

const Song kMenu{.name = "menu",
                 .bpm = 112.0,
                 .tonic = 62,  // D
                 .lead = kSquareLead,
                 .bass = kSawBass,
                 .arp = kTriangleArp,
                 .pad = kWarmPad,
                 .drums = {0.22f},
                 .sections = kMenuSections,
                 .order = kMenuOrder};
const Song kSunny{.name = "Sunny Circuit",
                  .bpm = 132.0,
                  .tonic = 64,  // E
                  .lead = {Wave::Square, 0, 0.055f, 3800.0f, 0.004f, 0.2f, 0.55f, 0.06f},
                  .bass = {Wave::Sawtooth, -2, 0.09f, 700.0f, 0.003f, 0.12f, 0.4f, 0.04f},
                  .arp = {Wave::Square, 1, 0.025f, 4500.0f, 0.002f, 0.08f, 0.0f, 0.04f},
                  .pad = kWarmPad,
                  .drums = {0.26f},
                  .sections = kSunnySections,
                  .order = kSunnyOrder};
const Song kSunset{.name = "Sunset Speedway",
                   .bpm = 100.0,
                   .tonic = 56,  // A-flat
                   .lead = {Wave::Triangle, 1, 0.09f, 2400.0f, 0.03f, 0.5f, 0.7f, 0.2f},
                   .bass = {Wave::Triangle, -1, 0.14f, 900.0f, 0.01f, 0.3f, 0.6f, 0.1f},
                   .arp = {Wave::Triangle, 1, 0.04f, 5000.0f, 0.004f, 0.2f, 0.0f, 0.1f},
                   .pad = {Wave::Sawtooth, 0, 0.02f, 1100.0f, 0.6f, 1.0f, 0.85f, 0.8f},
                   .drums = {0.2f},
                   .sections = kSunsetSections,
                   .order = kSunsetOrder};
const Song kNight{.name = "Night Ring",
                  .bpm = 148.0,
                  .tonic = 57,  // A
                  .scale = Scale::Minor,
                  .lead = {Wave::Sawtooth, 1, 0.04f, 2600.0f, 0.004f, 0.15f, 0.6f, 0.05f},
                  .bass = {Wave::Sawtooth, -2, 0.1f, 600.0f, 0.002f, 0.1f, 0.3f, 0.03f},
                  .arp = {Wave::Square, 1, 0.022f, 3500.0f, 0.002f, 0.06f, 0.0f, 0.03f},
                  .pad = {Wave::Sawtooth, -1, 0.016f, 800.0f, 0.5f, 1.0f, 0.8f, 0.7f},
                  .drums = {0.28f},
                  .sections = kNightSections,
                  .order = kNightOrder};

// The stingers, in C.
constexpr Song stinger(const char* name, double bpm, std::span<const Section> sections) {
  return Song{.name = name,
              .bpm = bpm,
              .lead = kSquareLead,
              .bass = kSawBass,
              .arp = kTriangleArp,
              .pad = kWarmPad,
              .drums = {0.22f},
              .sections = sections,
              .order = kOnce,
              .loop = false};
}
const Song kStart = stinger("start", 160.0, kStartSections);
const Song kFinalLap = stinger("final lap", 150.0, kFinalLapSections);
const Song kPodium = stinger("podium", 132.0, kPodiumSections);
const Song kFinish = [] {
  Song s = stinger("finish", 96.0, kFinishSections);
  s.scale = Scale::Minor;
  s.lead = {Wave::Triangle, 1, 0.16f, 2400.0f, 0.02f, 0.5f, 0.7f, 0.3f};
  s.drums = {0.0f};
  return s;
}();

}  // namespace

const Song& menuSong() { return kMenu; }

const Song* circuitSong(int index) {
  static const Song* const kCircuits[] = {&kSunny, &kSunset, &kNight};
  return index >= 0 && index < 3 ? kCircuits[index] : nullptr;
}

const Song& stingerSong(Stinger stinger) {
  switch (stinger) {
    case Stinger::Start: return kStart;
    case Stinger::FinalLap: return kFinalLap;
    case Stinger::Podium: return kPodium;
    case Stinger::Finish: break;
  }
  return kFinish;
}

}  // namespace ui::sound
