// The instruments one song plays on: a bus for each (a filter or a plain gain) into the song's
// own gain, and the notes they play, each made of an oscillator or a noise source and an
// envelope gain, scheduled at an exact time on the audio clock and handed back at once so the
// audio thread frees them when they have sounded.
//
// Drums: the kick is a sine falling from 150 Hz to 45 Hz, the snare noise and a triangle body
// through a band-pass, the hat a short burst of noise through a high band-pass. The pitched
// instruments follow their Voice: waveform, low-pass and an attack-decay-sustain-release
// envelope.
#pragma once

#include <array>

#include "platform/audio/audio_context.h"
#include "ui/sound/song.h"

namespace ui::sound {

enum class Part : std::uint8_t { Lead, Bass, Arp, Pad, Kick, Snare, Hat };
inline constexpr std::size_t kPartCount = 7;

class MusicBand {
 public:
  // Builds the song's gain (silent) into `out` and the buses into it.
  void build(platform::audio::AudioContext& ctx, platform::audio::NodeId out, const Song& song,
             platform::audio::BufferId noise);
  bool built() const { return gain_.valid(); }
  // The song's gain approaches `level` from `time` on with the time constant `tau` (seconds).
  void fade(float level, double time, double tau);
  // The song's gain drops to nothing at `time` (the end of a fade out).
  void silence(double time);
  // Lets go of the buses and the song's gain; notes already scheduled still play (into a gain
  // that has usually faded out), then everything is freed.
  void release();

  void tone(Part part, const Voice& voice, int midi, double time, double length, float velocity);
  // Three notes under one envelope, on the pad's bus.
  void chord(const Voice& voice, const std::array<int, 3>& midi, double time, double length);
  void kick(double time, float velocity);
  void snare(double time, float velocity);
  void hat(double time, float velocity);

  platform::audio::NodeId gain() const { return gain_; }

 private:
  platform::audio::NodeId bus(Part part) const { return buses_[static_cast<std::size_t>(part)]; }
  // An envelope gain into the part's bus: silent at `time`, up to `peak` and back to nothing.
  platform::audio::NodeId envelope(Part part, const Voice& voice, float peak, double time, double length);
  platform::audio::NodeId percussive(Part part, float peak, double time, double length);
  void finish(platform::audio::NodeId source, double time, double stop);

  platform::audio::AudioContext* ctx_ = nullptr;
  platform::audio::NodeId gain_;
  std::array<platform::audio::NodeId, kPartCount> buses_{};
  platform::audio::BufferId noise_;
  float drums_ = 0.0f;
};

}  // namespace ui::sound
