// The game's sound hook played by the SoundSynth: the frame loop, the controls and the screens
// call the game's GameSound, and this passes each call on to the synthesiser.
#pragma once

#include "race/game_hooks.h"
#include "ui/sound/sound_synth.h"

namespace ui::sound {

class SynthGameSound final : public race::GameSound {
 public:
  explicit SynthGameSound(SoundSynth& synth) : synth_(synth) {}

  void unlock() override { synth_.unlock(); }
  void setMuted(bool muted) override { synth_.muted = muted; }
  bool muted() const override { return synth_.muted; }
  void beep(double hz) override { synth_.beep(hz); }
  void boost() override { synth_.boost(); }
  void thud() override { synth_.thud(); }
  void skid() override { synth_.skid(); }
  void update(double load, bool drifting, bool offroad, bool active) override {
    synth_.update(load, drifting, offroad, active);
  }

 private:
  SoundSynth& synth_;
};

}  // namespace ui::sound
