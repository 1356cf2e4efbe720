#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>

#include "music_fixture.h"
#include "platform/audio/signal_measure.h"
#include "ui/sound/song_book.h"
#include "ui/sound/synth_game_sound.h"

namespace ui::sound {
namespace {

using platform::audio::kMaxNodes;
using platform::audio::onsetTempo;
using platform::audio::peak;
using platform::audio::rms;
using platform::audio::toneAmplitude;

constexpr double kRate = MusicRig::kRate;

struct Theme {
  const char* name;
  const Song* song;
};
std::ostream& operator<<(std::ostream& out, const Theme& t) { return out << t.name; }

const Theme kThemes[] = {
    {"menu", &menuSong()}, {"sunny", circuitSong(0)}, {"sunset", circuitSong(1)}, {"night", circuitSong(2)}};

class ThemeTest : public testing::TestWithParam<Theme> {};

// Each theme keeps its written tempo, heard from its onsets, runs for more than a minute before it
// repeats, and sits below the engine at racing speed while still being heard.
TEST_P(ThemeTest, KeepsItsTempoAndSitsUnderTheEngine) {
  const Song& song = *GetParam().song;
  EXPECT_GE(MusicPlayer::length(song), 60.0);
  MusicRig engine;
  engine.synth.unlock();
  const std::vector<float> cruising =
      slice(engine.play(3.0, [&] { engine.synth.update(0.8, false, false, true); }), 1.0, 3.0);

  MusicRig rig;
  rig.synth.unlock();
  rig.music.play(&song, 0.0, false);
  const std::vector<float> heard = rig.play(24.0);
  const double tempo = onsetTempo(heard, kRate, 90.0, 180.0);
  EXPECT_NEAR(tempo, song.bpm, song.bpm * 0.01);
  const double margin = db(rms(heard) / rms(cruising));
  EXPECT_LT(margin, -5.0) << "music " << rms(heard) << " engine " << rms(cruising);
  EXPECT_GT(margin, -14.0) << "music " << rms(heard) << " engine " << rms(cruising);
  std::printf("%s: tempo %.2f bpm (written %.0f), rms %.4f (%.1f dBFS, %.1f dB against the engine's %.4f), peak %.3f\n",
              song.name, tempo, song.bpm, rms(heard), db(rms(heard)), margin, rms(cruising), peak(heard));
}

INSTANTIATE_TEST_SUITE_P(Songs, ThemeTest, testing::ValuesIn(kThemes),
                         [](const testing::TestParamInfo<Theme>& info) { return std::string(info.param.name); });

// The notes are placed on the audio clock a bar ahead: uneven frames, and a stall shorter than a
// bar, change nothing; after a longer stall the song goes on where the beat has got to.
TEST(MusicPlayerTest, TimingDoesNotDependOnTheFrames) {
  auto render = [](const std::function<double()>& frame) {
    MusicRig rig;
    rig.synth.unlock();
    rig.music.play(circuitSong(0), 0.0, false);
    return rig.play(12.0, {}, frame);
  };
  const std::vector<float> steady = render({});
  std::mt19937 random(7);
  double t = 0.0;
  const std::vector<float> uneven = render([&] {
    const double step = t > 3.0 && t < 3.5 ? 1.2 : std::uniform_real_distribution<double>(0.004, 0.12)(random);
    t += step;
    return step;
  });
  t = 0.0;
  const std::vector<float> stalled = render([&] {
    const double step = t > 4.0 && t < 4.5 ? 3.5 : MusicRig::kFrame;
    t += step;
    return step;
  });
  ASSERT_EQ(steady.size(), uneven.size());
  ASSERT_EQ(steady.size(), stalled.size());
  double unevenDiff = 0.0;
  for (std::size_t i = 0; i < steady.size(); ++i)
    unevenDiff = std::max(unevenDiff, double(std::abs(steady[i] - uneven[i])));
  EXPECT_LT(unevenDiff, 1e-4);
  // Silent while the steps went by unscheduled, then back on the same grid a bar later.
  EXPECT_LT(rms(slice(stalled, 6.5, 7.5)), rms(slice(steady, 6.5, 7.5)) * 0.3);
  const std::vector<float> a = slice(steady, 10.0, 12.0), b = slice(stalled, 10.0, 12.0);
  double lateDiff = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) lateDiff = std::max(lateDiff, double(std::abs(a[i] - b[i])));
  EXPECT_LT(lateDiff, 1e-4);
}

TEST(MusicPlayerTest, TheFinalLapLiftsTheTempo) {
  MusicRig rig;
  rig.synth.unlock();
  const Song& song = *circuitSong(0);
  rig.music.play(&song, 0.0, false);
  const double before = onsetTempo(rig.play(12.0), kRate, 90.0, 180.0);
  rig.music.setLifted(true);
  rig.play(2.0 * barSeconds(song));
  const double after = onsetTempo(rig.play(12.0), kRate, 90.0, 180.0);
  EXPECT_NEAR(before, song.bpm, song.bpm * 0.01);
  EXPECT_NEAR(after, song.bpm * MusicPlayer::kLift, song.bpm * 0.01);
}

// Two rigs play the same song; one is ducked for a while, or faded out: their levels compare
// passage for passage.
TEST(MusicPlayerTest, DucksUnderTheCardsAndFadesOutAtTheFinish) {
  MusicRig plain, ducked, faded;
  for (MusicRig* r : {&plain, &ducked, &faded}) {
    r->synth.unlock();
    r->music.play(circuitSong(1), 0.0, false);
    r->play(2.0);
  }
  ducked.music.setDucked(true);
  faded.music.fadeOut();
  const std::vector<float> a = plain.play(6.0), b = ducked.play(6.0), c = faded.play(6.0);
  EXPECT_NEAR(db(rms(slice(b, 0.5, 6.0)) / rms(slice(a, 0.5, 6.0))), MusicPlayer::kDuckDb, 0.25);
  // The fade takes its second: under way at a quarter of it, all but silent at its end.
  const double early = db(rms(slice(c, 0.2, 0.3)) / rms(slice(a, 0.2, 0.3)));
  EXPECT_LT(early, -1.0);
  EXPECT_GT(early, -12.0);
  EXPECT_LT(db(rms(slice(c, 1.0, 1.5)) / rms(slice(a, 1.0, 1.5))), -40.0);
  EXPECT_EQ(peak(slice(c, 3.0, 6.0)), 0.0);
  EXPECT_EQ(faded.music.song(), nullptr);

  // A stinger over the ducked song plays at its full level (the song alone is ducked).
  MusicRig stingerAlone, stingerDucked;
  for (MusicRig* r : {&stingerAlone, &stingerDucked}) r->synth.unlock();
  stingerDucked.music.setDucked(true);
  for (MusicRig* r : {&stingerAlone, &stingerDucked}) r->music.stinger(stingerSong(Stinger::Podium));
  EXPECT_NEAR(db(rms(stingerDucked.play(3.0)) / rms(stingerAlone.play(3.0))), 0.0, 0.05);

  ducked.music.setDucked(false);
  const std::vector<float> a2 = plain.play(3.0), b2 = ducked.play(3.0);
  EXPECT_NEAR(db(rms(slice(b2, 0.5, 3.0)) / rms(slice(a2, 0.5, 3.0))), 0.0, 0.25);
}

// The results card ducks the menu theme that is still waiting to come in after the finish
// stinger: it comes in at the ducked level, and rises when the card goes.
TEST(MusicPlayerTest, ASongWaitingToStartComesInAtTheDuckedLevel) {
  MusicRig plain, ducked;
  for (MusicRig* r : {&plain, &ducked}) {
    r->synth.unlock();
    r->music.play(&menuSong(), 2.0, false);
    r->play(0.5);
  }
  ducked.music.setDucked(true);
  const std::vector<float> a = plain.play(6.0), b = ducked.play(6.0);
  EXPECT_NEAR(db(rms(slice(b, 2.0, 6.0)) / rms(slice(a, 2.0, 6.0))), MusicPlayer::kDuckDb, 0.25);
}

// The volume sliders through the game's sound hook: each scales its own part, the master both.
TEST(MusicPlayerTest, EachVolumeActsOnItsOwnPart) {
  struct Row {
    double master, music, effects;
    double musicDb, engineDb;
  };
  const Row rows[] = {{1.0, 0.5, 1.0, -6.02, 0.0},
                      {1.0, 1.0, 0.5, 0.0, -6.02},
                      {0.5, 1.0, 1.0, -6.02, -6.02},
                      {1.0, 0.0, 1.0, -200.0, 0.0}};
  // Music alone, then the engine alone, at the given volumes.
  auto levels = [](const Row* row) {
    MusicRig rig;
    SynthGameSound sound(rig.synth, rig.music);
    sound.unlock();
    if (row) sound.setVolumes(row->master, row->music, row->effects);
    rig.music.play(circuitSong(1), 0.0, false);
    const double music = rms(slice(rig.play(4.0), 1.0, 4.0));
    rig.music.play(nullptr);
    rig.play(2.0);
    const double engine = rms(slice(rig.play(2.0, [&] { sound.update(0.8, false, false, true); }), 1.0, 2.0));
    return std::make_pair(music, engine);
  };
  const auto [music, engine] = levels(nullptr);
  for (const Row& row : rows) {
    const auto [m, e] = levels(&row);
    EXPECT_NEAR(std::max(db(m / music), -200.0), row.musicDb, 0.1)
        << row.master << " " << row.music << " " << row.effects;
    EXPECT_NEAR(db(e / engine), row.engineDb, 0.1) << row.master << " " << row.music << " " << row.effects;
  }
}

// The rig's synthesiser graph and the music gain: what is left when no note is playing.
std::size_t restingNodes() {
  MusicRig rig;
  rig.synth.unlock();
  rig.play(0.1);
  return rig.output->context().nodesInUse();
}

TEST(MusicPlayerTest, SilentBeforeTheUnlockAndWhileMuted) {
  MusicRig rig;
  rig.music.play(&menuSong());
  rig.play(2.0);
  EXPECT_EQ(rig.opened, 0);
  rig.synth.unlock();
  EXPECT_GT(rms(rig.play(3.0)), 0.005);

  rig.synth.muted = true;
  const std::vector<float> muted = rig.play(4.0);
  EXPECT_LT(peak(slice(muted, 0.5, 4.0)), 1e-4);
  // Nothing is scheduled while muted: the notes already made have been freed, the band waits.
  EXPECT_EQ(rig.output->context().nodesInUse(), restingNodes() + kPartCount + 1);
  rig.synth.muted = false;
  EXPECT_GT(rms(slice(rig.play(3.0), 1.0, 3.0)), 0.005);
}

TEST(MusicPlayerTest, AStingerPlaysOnceAndLetsGoOfItsNodes) {
  MusicRig rig;
  rig.synth.unlock();
  const Song& podium = stingerSong(Stinger::Podium);
  rig.music.stinger(podium);
  const std::vector<float> heard = rig.play(MusicPlayer::length(podium) + 2.0);
  EXPECT_GT(rms(slice(heard, 0.0, MusicPlayer::length(podium))), 0.005);
  EXPECT_EQ(peak(slice(heard, MusicPlayer::length(podium) + 1.5, MusicPlayer::length(podium) + 2.0)), 0.0);
  EXPECT_EQ(rig.output->context().nodesInUse(), restingNodes());
}

// A song that plays every instrument on every step, far faster than any of the game's: left to
// itself it would fill the node pool.
constexpr const char* kEveryStep = "0000000000000000";
const std::array<Section, 1> kCrowded{{{{0, 0, 0, 0},
                                        "0000000000000000000000000000000000000000000000000000000000000000",
                                        kEveryStep,
                                        kEveryStep,
                                        "xxxxxxxxxxxxxxxx",
                                        "xxxxxxxxxxxxxxxx",
                                        "xxxxxxxxxxxxxxxx",
                                        nullptr,
                                        true}}};
constexpr std::array<std::uint8_t, 1> kOnce{0};

Song crowded() {
  Song s;
  s.bpm = 200.0;
  s.tonic = 45;  // A2: nothing near the beep's 880 Hz but the drums' noise
  s.lead = s.bass = s.arp = s.pad = Voice{platform::audio::Wave::Sine, 0, 0.02f, 2000.0f, 0.005f, 0.3f, 0.8f, 0.3f};
  s.drums.gain = 0.05f;
  s.sections = kCrowded;
  s.order = kOnce;
  return s;
}

// However crowded the music, it never takes the nodes the effects need, and a beep made in the
// middle of it is heard.
TEST(MusicPlayerTest, LeavesRoomForTheEffects) {
  const Song song = crowded();
  MusicRig rig, quiet;
  std::size_t most = 0;
  int frame = 0;
  for (MusicRig* r : {&rig, &quiet}) {
    r->synth.unlock();
    r->music.play(&song, 0.0, false);
    r->play(5.0, [&] {
      if (++frame % 20 == 0) r->synth.boost();
      most = std::max(most, r->output->context().nodesInUse());
    });
  }
  EXPECT_LT(most, kMaxNodes - MusicPlayer::kReservedNodes / 2);
  rig.synth.beep(880);
  const double beep = toneAmplitude(rig.play(0.1), 880, kRate);
  EXPECT_GT(beep, 0.02);
  EXPECT_GT(beep, 3.0 * toneAmplitude(quiet.play(0.1), 880, kRate));
}

}  // namespace
}  // namespace ui::sound
