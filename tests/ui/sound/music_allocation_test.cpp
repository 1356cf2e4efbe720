// The music adds nothing to the audio thread's work but nodes on the graph: rendering a song,
// its stingers and its fades allocates nothing. This test binary counts every allocation made
// while a render runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/audio/offline_audio_output.h"
#include "ui/sound/music_player.h"
#include "ui/sound/song_book.h"

namespace {

thread_local bool rendering = false;
thread_local int allocationsWhileRendering = 0;

}  // namespace

// The replacements pair malloc with free on purpose; GCC reads the free inside an operator
// delete as a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (rendering) ++allocationsWhileRendering;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace ui::sound {
namespace {

TEST(MusicRender, AllocatesNothingOnTheAudioThread) {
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
    rendering = true;
    output->context().render(block.data(), block.size());
    rendering = false;
  }
  EXPECT_EQ(allocationsWhileRendering, 0);
}

}  // namespace
}  // namespace ui::sound
