// Sound synthesis: one 10 ms block of everything playing at once must cost a small share of its
// own duration, or the audio thread falls behind on a slow machine. With music (argument 1) the
// densest song plays as well, its scheduling done once a block as the frame loop does it: the
// music's share is the difference, and must stay under 1 % of a core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/audio/offline_audio_output.h"
#include "ui/sound/music_player.h"
#include "ui/sound/song_book.h"
#include "ui/sound/sound_synth.h"

namespace {

using platform::audio::OfflineAudioOutput;
using platform::audio::Wave;
using ui::sound::MusicPlayer;
using ui::sound::SoundSynth;

constexpr double kRate = 48000.0;

SoundSynth makeSynth(OfflineAudioOutput*& output) {
  return SoundSynth([&output] {
    auto made = std::make_unique<OfflineAudioOutput>(kRate);
    output = made.get();
    return made;
  });
}

// The engine changing speed (its filter retuned every frame), the skid hiss, and four blips of
// every shape, two of them sweeping, all playing through the timed blocks.
void BM_AudioBlock(benchmark::State& state) {
  OfflineAudioOutput* output = nullptr;
  SoundSynth synth = makeSynth(output);
  synth.unlock();
  synth.blip(440, 1000, Wave::Square, 0.12);
  synth.blip(220, 1000, Wave::Sawtooth, 0.12, 880);
  synth.blip(120, 1000, Wave::Triangle, 0.25, 50);
  synth.blip(900, 1000, Wave::Triangle, 0.05);
  MusicPlayer music(synth);
  if (state.range(0) != 0) music.play(ui::sound::circuitSong(2), 0.0, false);
  const auto blockFrames = static_cast<std::size_t>(kRate / 100);
  double t = 0.0;
  for (auto _ : state) {
    synth.update(0.5 + 0.4 * std::sin(t), true, false, true);
    music.update();
    benchmark::DoNotOptimize(output->render(blockFrames).data());
    t += 0.01;
  }
  // Seconds of sound made per second of work: the block's share of its duration is 1 / this.
  state.counters["realtime_factor"] =
      benchmark::Counter(0.01 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AudioBlock)->ArgName("music")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first key press builds the whole graph: band-limited tables, a second of noise, the nodes.
void BM_SoundUnlock(benchmark::State& state) {
  for (auto _ : state) {
    OfflineAudioOutput* output = nullptr;
    SoundSynth synth = makeSynth(output);
    synth.unlock();
    benchmark::DoNotOptimize(output);
  }
}
BENCHMARK(BM_SoundUnlock)->Unit(benchmark::kMillisecond);

}  // namespace
