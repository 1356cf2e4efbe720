// A SoundSynth whose output renders offline, driven the way the frame loop drives it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/offline_audio_output.h"
#include "ui/sound/sound_synth.h"

namespace ui::sound {

class SynthFixture : public testing::Test {
 protected:
  static constexpr double kRate = 48000.0;
  static constexpr double kFrame = 1.0 / 60.0;

  SynthFixture();

  // Plays `seconds` of frames: update with these values, then render the frame's sound. Returns
  // everything rendered.
  std::vector<float> drive(double seconds, double load, bool drifting, bool offroad, bool active);
  // Renders without calling update.
  std::vector<float> render(double seconds);

  platform::audio::AudioContext& context() { return output->context(); }
  // A parameter's value at the last rendered frame.
  float value(platform::audio::NodeId node, platform::audio::ParamSlot slot = platform::audio::ParamSlot::Gain);
  // Live nodes that are not part of the synthesiser's fixed graph (blips), by kind.
  std::vector<std::uint16_t> extraNodes(platform::audio::NodeKind kind);

  platform::audio::OfflineAudioOutput* output = nullptr;
  int opened = 0;
  SoundSynth synth;
};

}  // namespace ui::sound
