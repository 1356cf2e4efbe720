// Renders a scripted run of the game's sounds offline to a WAV file, to listen to the synthesiser
// and to look at its spectrogram without a sound device:
//
//   skidlark_sound_render out.wav
//   sox out.wav -n spectrogram -o out.png
//
// The script follows one race: a moment of menu silence, the countdown beeps, the engine running
// up, a drift with its skid hiss ending in a mini-turbo, a boost pad, an item pickup, a wall hit,
// a stretch off road, the finish, and the return to the menu. The frame loop is played at 60
// frames a second, as the game calls `update`.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/offline_audio_output.h"
#include "platform/audio/signal_measure.h"
#include "platform/audio/wav_writer.h"
#include "ui/sound/sound_synth.h"

namespace {

using platform::audio::OfflineAudioOutput;
using ui::sound::SoundSynth;

constexpr double kRate = 48000.0;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kLength = 15.0;

// What the race is doing at time t (seconds into the recording).
struct RaceState {
  double load = 0.0;
  bool drifting = false;
  bool offroad = false;
  bool active = false;
};

RaceState stateAt(double t) {
  RaceState s;
  s.active = t >= 0.5 && t < 13.5;                          // countdown, race, finish; then back to the menu
  if (t >= 3.9 && t < 8.0) s.load = 0.9 * (t - 3.9) / 4.1;  // run-up
  if (t >= 8.0 && t < 10.0) s.load = 0.9;
  if (t >= 10.0 && t < 10.5) s.load = 0.45;  // just hit the wall
  if (t >= 10.5 && t < 13.5) s.load = 0.7;
  s.drifting = t >= 6.0 && t < 7.5;
  s.offroad = t >= 11.0 && t < 12.5;
  return s;
}

struct Cue {
  double at;
  const char* what;
  std::function<void(SoundSynth&)> play;
};

std::vector<Cue> cues() {
  return {
      {0.2, "unlock (first key press)", [](SoundSynth& s) { s.unlock(); }},
      {0.9, "countdown 3", [](SoundSynth& s) { s.beep(440); }},
      {1.9, "countdown 2", [](SoundSynth& s) { s.beep(440); }},
      {2.9, "countdown 1", [](SoundSynth& s) { s.beep(440); }},
      {3.9, "GO", [](SoundSynth& s) { s.beep(880); }},
      {6.0, "drift begins", [](SoundSynth& s) { s.skid(); }},
      {7.5, "mini-turbo released", [](SoundSynth& s) { s.boost(); }},
      {8.5, "boost pad", [](SoundSynth& s) { s.boost(); }},
      {9.2, "item pickup", [](SoundSynth& s) { s.beep(990); }},
      {9.6, "item fired", [](SoundSynth& s) { s.boost(); }},
      {10.0, "wall hit", [](SoundSynth& s) { s.thud(); }},
      {13.0, "kart contact", [](SoundSynth& s) { s.thud(); }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "sound_demo.wav";
  OfflineAudioOutput* output = nullptr;
  SoundSynth synth([&output] {
    auto made = std::make_unique<OfflineAudioOutput>(kRate);
    output = made.get();
    return made;
  });

  platform::audio::WavWriter wav;
  if (!wav.open(path, static_cast<int>(kRate))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  const std::vector<Cue> script = cues();
  std::size_t next = 0;
  double t = 0.0;
  double written = 0.0;
  std::vector<float> silence;
  while (t < kLength) {
    for (; next < script.size() && script[next].at <= t; ++next) {
      std::printf("%6.2f s  %s\n", t, script[next].what);
      script[next].play(synth);
    }
    const RaceState s = stateAt(t);
    synth.update(s.load, s.drifting, s.offroad, s.active);
    t += kFrame;
    // Render up to the frame's end; before the unlock there is no output and the file gets silence.
    const auto frames = static_cast<std::size_t>(t * kRate - written);
    written += static_cast<double>(frames);
    if (output) {
      const std::vector<float>& block = output->render(frames);
      wav.write(block.data(), block.size());
    } else {
      silence.assign(frames, 0.0f);
      wav.write(silence.data(), silence.size());
    }
  }
  if (!wav.close()) {
    std::fprintf(stderr, "writing %s failed\n", path.c_str());
    return 1;
  }
  std::printf("wrote %s: %.2f s at %.0f Hz\n", path.c_str(), written / kRate, kRate);
  return 0;
}
