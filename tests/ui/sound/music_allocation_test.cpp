// The music adds nothing to the audio thread's work but nodes on the graph: rendering a song,
// its stingers and its fades allocates nothing. This test binary counts every allocation made
// while a render runs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/offline_audio_output.h"
#include "support/allocation_count.h"
#include "ui/sound/music_player.h"
#include "ui/sound/song_book.h"

namespace ui::sound {
namespace {

TEST(MusicRender, AllocatesNothingOnTheAudioThread) {
  testsupport::AllocationCount allocations;
  platform::audio::OfflineAudioOutput* output = nullptr;
  SoundSynth synth([&output] {
    auto made = std::make_unique<platform::audio::OfflineAudioOutput>(48000.0);
    output = made.get();
    return made;
  });
  MusicPlayer music(synth);
  synth.unlock();
  music.play(circuitSong(2), 0.0, false);
  std::vector<float> block(800);  // a frame at 60 frames a second
  for (int frame = 0; frame < 60 * 20; ++frame) {
    if (frame == 300) music.stinger(stingerSong(Stinger::FinalLap));
    if (frame == 301) music.setLifted(true);
    if (frame == 600) music.setDucked(true);
    if (frame == 800) {
      music.fadeOut();
      music.stinger(stingerSong(Stinger::Podium));
      music.play(&menuSong(), 4.0);
    }
    synth.update(0.6, frame % 100 < 40, false, true);
    if (frame % 30 == 0) synth.beep(440);
    music.update();
    allocations.during([&] { output->context().render(block.data(), block.size()); });
  }
  EXPECT_EQ(allocations.total(), 0);
}

}  // namespace
}  // namespace ui::sound
