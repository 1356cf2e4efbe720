// What the game asks of its sound: the calls the frame loop, the controls and the screens make.
// The race layer talks to this interface only, so it never sees the audio graph; the game gives
// it the SoundSynth, and tests give it a SilentSound or a SoundLog.
#pragma once

namespace ui::sound {

class SoundSink {
 public:
  virtual ~SoundSink() = default;

  // Called on every key press, touch-pad press and interface action: sound may only start after
  // the player has done something.
  virtual void unlock() = 0;
  // Every frame: load = |player's speed| / 50; active while racing, counting down or finished.
  virtual void update(double load, bool drifting, bool offroad, bool active) = 0;
  virtual void beep(double freq) = 0;  // countdown numbers, GO, item pickups
  virtual void boost() = 0;            // mini-turbo, boost pad, firing an item: a rising sweep
  virtual void thud() = 0;             // wall, kart contact, spin-out: a falling knock
  virtual void skid() = 0;             // a drift begins: a short tick

  // When set, no sound is made: blips are skipped and the engine and skid glide to silence.
  bool muted = false;
};

// A sink that makes no sound at all.
class SilentSound final : public SoundSink {
 public:
  void unlock() override {}
  void update(double, bool, bool, bool) override {}
  void beep(double) override {}
  void boost() override {}
  void thud() override {}
  void skid() override {}
};

}  // namespace ui::sound
