// Songs handed broken tables: what can be played is played, the rest is left out, and nothing
// hangs or fills the graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ostream>

#include "music_fixture.h"
#include "platform/audio/signal_measure.h"

namespace ui::sound {
namespace {

using platform::audio::kMaxNodes;
using platform::audio::peak;
using platform::audio::toneAmplitude;
using platform::audio::Wave;

// A lead of A4 (440 Hz) and an arpeggio an octave above the chord root (880 Hz on the tonic),
// both plain sines so they are easy to hear apart.
constexpr Voice kLead{Wave::Sine, 0, 0.3f, 8000.0f, 0.005f, 0.1f, 1.0f, 0.05f};
constexpr Voice kArp{Wave::Sine, 1, 0.3f, 8000.0f, 0.005f, 0.1f, 1.0f, 0.05f};
// Four bars of 16 steps, one for each chord root, with a single note at the start of each bar.
constexpr const char* kHeldA = "0---------------0---------------0---------------0---------------";

const std::array<Section, 1> kGood{{{{0, 0, 0, 0}, kHeldA, nullptr, "0-------0-------"}}};
const std::array<Section, 1> kEmptyPatterns{{{{0, 0, 0, 0}, "", nullptr, "0-------0-------", "", nullptr, ""}}};
// The lead is still expected at 440 Hz, since its pitch does not follow the chord roots; the
// arpeggio's does, so its 880 Hz must be absent.
const std::array<Section, 1> kRootsOutOfRange{{{{100, -100, 100, -100}, kHeldA, "0-0-0-0-", "0-------0-------"}}};
// The only known note is the '0' in fifth place of the lead; the arpeggio has none at all.
const std::array<Section, 1> kUnknownSteps{{{{0, 0, 0, 0}, "zz?!0-----------\x7f\x01\xff", nullptr, "#$%^&*()"}}};
const std::array<Section, 1> kBadBars{
    {{{0, 0, 0, 0}, kHeldA, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, -5}}};
// There are only four roots and 64 lead steps, so the bar count cannot be used as it stands to
// index them.
const std::array<Section, 1> kManyBars{
    {{{0, 0, 0, 0}, kHeldA, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, 1000}}};
constexpr std::array<std::uint8_t, 1> kOnce{0};
// There is one section, so only the entry 0 names a real one. The two missing entries before it
// must not delay it past the 4 s the test renders.
constexpr std::array<std::uint8_t, 4> kMostlyMissing{7, 200, 0, 9};
// With no entry to land on, a search for the next playable section has to give up rather than go
// round for ever.
constexpr std::array<std::uint8_t, 3> kAllMissing{3, 4, 5};

struct Broken {
  const char* name;
  // The song only views its section and order tables, so these must outlive it, as the arrays at
  // namespace scope do.
  Song song;
  bool leadHeard;  // 440 Hz
  bool arpHeard;   // 880 Hz
};
std::ostream& operator<<(std::ostream& out, const Broken& b) { return out << b.name; }

// The tonic 69 is A4 as a MIDI note, so step '0' gives 440 Hz on the lead and 880 Hz on the
// arpeggio, one octave up.
Song song(std::span<const Section> sections, std::span<const std::uint8_t> order, double bpm = 120.0) {
  Song s;
  s.name = "broken";
  s.bpm = bpm;
  s.tonic = 69;
  s.lead = kLead;
  s.arp = kArp;
  s.sections = sections;
  s.order = order;
  return s;
}

// The first row is the control: unbroken tables must give both tones. Where a flag is false in the
// two bar-count rows, it is because their section has no arpeggio pattern.
const Broken kBroken[] = {
    {"as_written", song(kGood, kOnce), true, true},
    {"no_sections", song({}, kOnce), false, false},
    {"no_order", song(kGood, {}), false, false},
    {"order_mostly_out_of_range", song(kGood, kMostlyMissing), true, true},
    {"order_all_out_of_range", song(kGood, kAllMissing), false, false},
    {"empty_and_missing_patterns", song(kEmptyPatterns, kOnce), false, true},
    {"chord_roots_out_of_range", song(kRootsOutOfRange, kOnce), true, false},
    {"unknown_steps", song(kUnknownSteps, kOnce), true, false},
    {"bars_below_one", song(kBadBars, kOnce), true, false},
    {"bars_above_four", song(kManyBars, kOnce), true, false},
    {"tempo_not_a_number", song(kGood, kOnce, std::numeric_limits<double>::quiet_NaN()), true, true},
    {"tempo_zero", song(kGood, kOnce, 0.0), true, true},
    {"tempo_huge", song(kGood, kOnce, 1e12), true, true},
};

class BrokenSongTest : public testing::TestWithParam<Broken> {};

TEST_P(BrokenSongTest, PlaysWhatItCanAndNeverStalls) {
  const Broken& b = GetParam();
  MusicRig rig;
  rig.synth.unlock();
  rig.music.play(&b.song, 0.0, false);
  std::size_t most = 0;
  // The count is taken before each frame's music update, so it sees the nodes left after the
  // previous frame was rendered.
  const std::vector<float> heard = rig.play(4.0, [&] { most = std::max(most, rig.output->context().nodesInUse()); });
  ASSERT_EQ(heard.size(), static_cast<std::size_t>(4.0 * MusicRig::kRate));
  EXPECT_LE(most, kMaxNodes - MusicPlayer::kReservedNodes);
  const double lead = toneAmplitude(heard, 440.0, MusicRig::kRate);
  const double arp = toneAmplitude(heard, 880.0, MusicRig::kRate);
  EXPECT_EQ(lead > 0.01, b.leadHeard) << "440 Hz at " << lead;
  EXPECT_EQ(arp > 0.01, b.arpHeard) << "880 Hz at " << arp;
  if (!b.leadHeard && !b.arpHeard) {
    // Exact zero shows that no note was made at any pitch, which the two tone checks alone would
    // miss.
    EXPECT_EQ(peak(heard), 0.0);
  }
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, BrokenSongTest, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui::sound
