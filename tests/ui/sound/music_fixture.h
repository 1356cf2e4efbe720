// The music player on a synthesiser whose output renders offline, updated the way the frame
// loop updates it. Several rigs can play the same music side by side to be compared.
#pragma once

#include <functional>
#include <vector>

#include "platform/audio/offline_audio_output.h"
#include "ui/sound/music_player.h"
#include "ui/sound/sound_synth.h"

namespace ui::sound {

struct MusicRig {
  static constexpr double kRate = 48000.0;
  static constexpr double kFrame = 1.0 / 60.0;

  MusicRig();

  // Plays `seconds`: `each` (when given), the music's update, then the sound up to the next
  // frame. `frame` gives each frame's length; by default a steady 60 frames a second.
  std::vector<float> play(double seconds, const std::function<void()>& each = {},
                          const std::function<double()>& frame = {});
  // A parameter of a node at the last rendered frame.
  float value(platform::audio::NodeId node);

  platform::audio::OfflineAudioOutput* output = nullptr;
  int opened = 0;
  SoundSynth synth;
  MusicPlayer music{synth};
  double clock = 0.0;  // seconds played
};

// Samples from..to seconds into `all`.
std::vector<float> slice(const std::vector<float>& all, double from, double to);
double db(double ratio);

}  // namespace ui::sound
