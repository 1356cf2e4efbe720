// The game's one sound synthesiser: everything the player hears is made here at run time.
//
// A continuous engine tone (a sawtooth with a square at about half its frequency underneath,
// through a low-pass filter) follows the kart's speed; a band-passed noise hiss plays while the
// kart drifts; short blips of one oscillator mark events. Nothing is made before the first
// `unlock`: that opens the audio output and builds the graph once; later calls only resume a
// suspended output. With no audio output every call stays silent and nothing fails.
#pragma once

#include <memory>
#include <optional>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_types.h"

namespace ui::sound {

class SoundSynth {
 public:
  // The nodes built by the first unlock, in the order they are made.
  struct Graph {
    platform::audio::NodeId master;  // master gain 0.7 into the output
    platform::audio::NodeId osc;     // engine sawtooth
    platform::audio::NodeId osc2;    // engine square, 0.501 times the frequency
    platform::audio::NodeId lp;      // low-pass shaping the engine
    platform::audio::NodeId eg;      // engine gain
    platform::audio::NodeId sq;      // looping one-second noise for the skid
    platform::audio::NodeId bp;      // band-pass on the noise
    platform::audio::NodeId sqg;     // skid gain
  };

  explicit SoundSynth(platform::audio::AudioOutputFactory openOutput);

  // Called on every key press, touch-pad press and interface action: sound may only start after
  // the player has done something. The first call opens the output and builds the graph.
  void unlock();
  // Every frame: load = |player's speed| / 50; active while racing, counting down or finished.
  void update(double load, bool drifting, bool offroad, bool active);
  // One short tone: `freq` (gliding exponentially to endFreq when given), peak `gain` decaying
  // exponentially to nothing over `duration` seconds.
  void blip(double freq, double duration, platform::audio::Wave wave, double gain,
            std::optional<double> endFreq = std::nullopt);
  void beep(double freq);  // countdown numbers, GO, item pickups
  void boost();            // mini-turbo, boost pad, firing an item: a rising sweep
  void thud();             // wall, kart contact, spin-out: a falling knock
  void skid();             // a drift begins: a short tick

  // The options screen's volumes, each 0 to 1 (1, the default, is the level described above):
  // `master` scales the master gain, `effects` the engine, the skid hiss and the blips. Music
  // has its own volume on its own gain (MusicPlayer).
  void setVolumes(double master, double effects);
  double effectsVolume() const { return effects_; }

  // When set, no sound is made: blips are skipped and the engine and skid glide to silence.
  bool muted = false;

  // The audio output, or nullptr while silent.
  platform::audio::AudioOutput* ctx() const { return ctx_.get(); }
  const Graph& graph() const { return graph_; }

 private:
  void build();

  platform::audio::AudioOutputFactory openOutput_;
  std::unique_ptr<platform::audio::AudioOutput> ctx_;
  bool outputMissing_ = false;  // the platform had no output: stay silent for good
  Graph graph_;
  double master_ = 1.0;
  double effects_ = 1.0;
};

}  // namespace ui::sound
