/*
 * Runs a game whose sound ends in an offline renderer, one frame at a time. Clock, game and queued
 * tasks move first and the audio is rendered last, so what the game asks of the synth in a frame
 * can be heard in that frame.
 */
#include "race_sound_rig.h"

#include "race/debug_handle.h"

namespace ui::sound {

RaceSoundRig::RaceSoundRig(std::uint64_t seed)
    : random(seed), synth([this] {
        // The synth takes ownership; output only borrows the pointer, and stays null until this
        // factory has run.
        auto made = std::make_unique<platform::audio::OfflineAudioOutput>(kRate);
        output = made.get();
        return made;
      }) {
  store.values[std::string(race::kDebugKey)] = "1";
  race::ViewObjects view;
  view.camera = &cameraNode;
  view.render = &render;
  race::GameHooks hooks;
  hooks.sound = &sound;
  game = std::make_unique<race::Game>(
      race::GameDeps{tasks, clock, stage, models, &store, scene.root.get(), view, hooks, &random, false});
  game->start(1100, 800);
  tasks.runUntilIdle();
}

void RaceSoundRig::frame() {
  clock.advanceMs(1000.0 / 60.0);
  game->frame(clock.monotonicMs());
  tasks.runPending();
  const std::size_t from = heard.size();
  if (output) {
    const std::vector<float>& block = output->render(kFrameSamples);
    heard.insert(heard.end(), block.begin(), block.end());
  } else {
    // 800 zeros stand in for the frame, so seconds() keeps pace with the clock from the start.
    heard.resize(from + kFrameSamples, 0.0f);
  }
  if (recording) recording->write(heard.data() + from, kFrameSamples);
}

void RaceSoundRig::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

}  // namespace ui::sound
