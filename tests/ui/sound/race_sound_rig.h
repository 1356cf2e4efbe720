// A whole game on the race tests' stand-in world, heard through the real synthesiser: each
// displayed frame runs the game, then renders that frame's sound offline, so the recording lines
// up with the race to the frame. The autopilot can drive; a WAV file can be written as it goes.
#pragma once

#include <memory>
#include <vector>

#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/audio/offline_audio_output.h"
#include "platform/audio/wav_writer.h"
#include "platform/store/memory_store.h"
#include "race/game.h"
#include "tests/race/race_fixtures.h"
#include "ui/sound/sound_synth.h"
#include "ui/sound/synth_game_sound.h"

namespace ui::sound {

class RaceSoundRig {
 public:
  static constexpr double kRate = 48000.0;
  static constexpr int kFrameSamples = 800;  // 1/60 s

  explicit RaceSoundRig(std::uint64_t seed = 7);

  // One displayed frame of 1/60 s: the game's frame and its continuations, then its sound.
  void frame();
  void frames(int n);
  double seconds() const { return static_cast<double>(heard.size()) / kRate; }

  platform::ManualClock clock;
  platform::TaskQueue tasks{clock};
  race::SeededRandom random;
  race::testing::FakeModels models{tasks};
  race::testing::FakeStage stage{tasks, random};
  gfx::Scene scene;
  gfx::Camera cameraNode;
  world::RenderSettings render;
  platform::MemoryStore store;
  platform::audio::OfflineAudioOutput* output = nullptr;
  SoundSynth synth;
  MusicPlayer music{synth};
  SynthGameSound sound{synth, music};
  std::unique_ptr<race::Game> game;

  std::vector<float> heard;                         // every frame's sound; silence before the unlock
  platform::audio::WavWriter* recording = nullptr;  // also written here when set
};

}  // namespace ui::sound
