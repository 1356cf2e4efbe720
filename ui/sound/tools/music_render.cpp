// Renders one of the game's songs offline to a WAV file, to listen to it and to look at its
// spectrogram without a sound device:
//
//   skidlark_music_render menu menu.wav        (menu, sunny, sunset, night, start, final-lap,
//   sox menu.wav -n spectrogram -o menu.png     podium, finish)
//
// A theme plays once through, a stinger with a second of its tail. It prints the song's length,
// its written tempo and the tempo heard from its onsets, and its loudness (RMS and peak over the
// whole render).
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/offline_audio_output.h"
#include "platform/audio/signal_measure.h"
#include "platform/audio/wav_writer.h"
#include "ui/sound/music_player.h"
#include "ui/sound/song_book.h"
#include "ui/sound/sound_synth.h"

namespace {

using namespace ui::sound;

constexpr double kRate = 48000.0;
constexpr double kFrame = 1.0 / 60.0;

const Song* songNamed(const std::string& name) {
  if (name == "menu") return &menuSong();
  if (name == "sunny") return circuitSong(0);
  if (name == "sunset") return circuitSong(1);
  if (name == "night") return circuitSong(2);
  if (name == "start") return &stingerSong(Stinger::Start);
  if (name == "final-lap") return &stingerSong(Stinger::FinalLap);
  if (name == "podium") return &stingerSong(Stinger::Podium);
  if (name == "finish") return &stingerSong(Stinger::Finish);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const Song* song = argc > 2 ? songNamed(argv[1]) : nullptr;
  if (!song) {
    std::fprintf(stderr,
                 "usage: skidlark_music_render <menu|sunny|sunset|night|start|final-lap|podium|finish> out.wav\n");
    return 2;
  }
  const std::string path = argv[2];
  platform::audio::OfflineAudioOutput* output = nullptr;
  SoundSynth synth([&output] {
    auto made = std::make_unique<platform::audio::OfflineAudioOutput>(kRate);
    output = made.get();
    return made;
  });
  MusicPlayer music(synth);
  synth.unlock();
  if (song->loop)
    music.play(song, 0.0, false);
  else
    music.stinger(*song);

  platform::audio::WavWriter wav;
  if (!wav.open(path, static_cast<int>(kRate))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  const double seconds = MusicPlayer::length(*song) + (song->loop ? 0.0 : 1.0);
  std::vector<float> all;
  double written = 0.0;
  for (double t = 0.0; t < seconds;) {
    music.update();
    t += kFrame;
    const auto frames = static_cast<std::size_t>(t * kRate - written);
    written += static_cast<double>(frames);
    const std::vector<float>& block = output->render(frames);
    wav.write(block.data(), block.size());
    all.insert(all.end(), block.begin(), block.end());
  }
  if (!wav.close()) {
    std::fprintf(stderr, "writing %s failed\n", path.c_str());
    return 1;
  }
  const double level = platform::audio::rms(all);
  const double heard = platform::audio::onsetTempo(all, kRate, 90.0, 180.0);
  std::printf("%s: %.1f s, %d bars at %.0f bpm (heard %.2f), rms %.4f (%.1f dBFS), peak %.3f, wrote %s\n", song->name,
              written / kRate, songBars(*song), song->bpm, heard, level, 20.0 * std::log10(level + 1e-12),
              platform::audio::peak(all), path.c_str());
  return 0;
}
