// The game's sound hook played by the SoundSynth: the frame loop, the controls and the screens
// call the game's GameSound, and this passes each call on to the synthesiser (and the music's
// volume to the music player).
#pragma once

#include "race/game_hooks.h"
#include "ui/sound/music_player.h"
#include "ui/sound/sound_synth.h"

namespace ui::sound {

class SynthGameSound final : public race::GameSound {
 public:
  SynthGameSound(SoundSynth& synth, MusicPlayer& music) : synth_(synth), music_(music) {}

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
  void setVolumes(double master, double music, double effects) override {
    synth_.setVolumes(master, effects);
    music_.setVolume(music);
  }

 private:
  SoundSynth& synth_;
  MusicPlayer& music_;
};

}  // namespace ui::sound
