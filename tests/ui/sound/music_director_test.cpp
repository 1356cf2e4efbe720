#include "ui/sound/music_director.h"

#include <gtest/gtest.h>

#include "music_fixture.h"
#include "platform/audio/signal_measure.h"
#include "ui/sound/song_book.h"

namespace ui::sound {
namespace {

using Stage = MusicScene::Stage;

struct Moment {
  const char* what;
  MusicScene scene;
  const Song* song;
  const Song* stinger;  // the stinger this moment starts, if any
  bool ducked;
  bool lifted;
};

// A player's evening: the menu, a race on Sunset Speedway with a pause and a podium, the menu,
// a race again that ends down the field.
TEST(MusicDirectorTest, FollowsTheGameFromTheMenuThroughARace) {
  MusicRig rig;
  rig.synth.unlock();
  MusicDirector director(rig.music);
  const Song* menu = &menuSong();
  const Song* sunset = circuitSong(1);
  const Song* start = &stingerSong(Stinger::Start);
  const Song* finalLap = &stingerSong(Stinger::FinalLap);
  const Moment moments[] = {
      {"menu", {Stage::Menu}, menu, nullptr, false, false},
      {"countdown", {Stage::Countdown, 1}, nullptr, nullptr, false, false},
      {"paused in the countdown", {Stage::Paused, 1}, nullptr, nullptr, true, false},
      {"countdown again", {Stage::Countdown, 1}, nullptr, nullptr, false, false},
      {"GO", {Stage::Race, 1}, sunset, start, false, false},
      {"paused", {Stage::Paused, 1}, sunset, nullptr, true, false},
      {"racing on", {Stage::Race, 1}, sunset, nullptr, false, false},
      {"final lap", {Stage::Race, 1, true}, sunset, finalLap, false, true},
      {"paused on the final lap", {Stage::Paused, 1, true}, sunset, nullptr, true, true},
      {"on again", {Stage::Race, 1, true}, sunset, nullptr, false, true},
      {"second", {Stage::Finished, 1, true, 2}, menu, &stingerSong(Stinger::Podium), true, false},
      {"the menu", {Stage::Menu}, menu, nullptr, false, false},
      {"race again", {Stage::Countdown, 1}, nullptr, nullptr, false, false},
      {"GO again", {Stage::Race, 1}, sunset, start, false, false},
      {"fifth", {Stage::Finished, 1, true, 5}, menu, &stingerSong(Stinger::Finish), true, false},
  };
  const Song* lastStinger = nullptr;  // still being scheduled after the moment before
  for (const Moment& m : moments) {
    director.update(m.scene);
    const Song* stinger = rig.music.stingerPlaying();
    rig.play(0.1);
    EXPECT_EQ(rig.music.song(), m.song) << m.what;
    if (m.stinger) {
      EXPECT_EQ(stinger, m.stinger) << m.what;
    } else {
      EXPECT_EQ(stinger, lastStinger) << m.what << ": a stinger started";
    }
    lastStinger = rig.music.stingerPlaying();
    EXPECT_EQ(rig.music.ducked(), m.ducked) << m.what;
    EXPECT_EQ(rig.music.lifted(), m.lifted) << m.what;
  }
}

// A countdown that starts and ends before the next frame is never seen: the race still gets
// the start stinger and the circuit's song, whether it comes from the menu or the results.
TEST(MusicDirectorTest, ARaceWhoseCountdownWentUnseenStillPlaysItsSong) {
  MusicRig rig;
  rig.synth.unlock();
  MusicDirector director(rig.music);
  const Song* start = &stingerSong(Stinger::Start);
  const MusicScene before[] = {{Stage::Menu}, {Stage::Finished, 0, true, 4}};
  for (const MusicScene& from : before) {
    director.update(from);
    rig.play(0.5);
    director.update({Stage::Race, 2});
    EXPECT_EQ(rig.music.stingerPlaying(), start) << static_cast<int>(from.stage);
    rig.play(MusicPlayer::length(*start) + 0.5);
    EXPECT_EQ(rig.music.song(), circuitSong(2)) << static_cast<int>(from.stage);
    EXPECT_FALSE(rig.music.lifted());
  }
}

// On GO the start stinger plays first and the circuit's song comes in on the beat after it.
TEST(MusicDirectorTest, TheCircuitSongStartsWhenTheStartStingerEnds) {
  MusicRig rig;
  rig.synth.unlock();
  MusicDirector director(rig.music);
  director.update({Stage::Countdown, 2});
  rig.play(1.0);
  director.update({Stage::Race, 2});
  const double stinger = MusicPlayer::length(stingerSong(Stinger::Start));
  const std::vector<float> heard = rig.play(stinger + 2.0);
  // The song's bass root (A1, 55 Hz) is not in the stinger; it sounds once the stinger is over.
  const double during = platform::audio::toneAmplitude(slice(heard, 0.1, stinger - 0.1), 55.0, MusicRig::kRate);
  const double after =
      platform::audio::toneAmplitude(slice(heard, stinger + 0.1, stinger + 2.0), 55.0, MusicRig::kRate);
  EXPECT_GT(after, 4.0 * during);
}

}  // namespace
}  // namespace ui::sound
