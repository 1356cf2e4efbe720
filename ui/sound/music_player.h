// The game's music: a step sequencer beside the SoundSynth, on the same audio graph.
//
// The music has its own gain node into the synthesiser's master gain; it carries the volume and
// the mute flag. Each song plays on a band of its own (see MusicBand) whose gain fades it in and
// out, so a song can fade away while the next one starts, and ducks it under the pause and
// results cards; a stinger plays over the duck at its full level. `update`, called every frame on the interface thread,
// schedules the notes of the steps that begin within the next bar on the audio clock, so timing never depends on the
// frame rate; a frame that comes too late skips the steps that have passed rather than playing
// them in a heap. A stinger plays once over the song. Nothing plays before the synthesiser's
// first unlock, and nothing is scheduled while it is muted.
#pragma once

#include <cstdint>

#include "ui/sound/music_band.h"
#include "ui/sound/song.h"
#include "ui/sound/sound_synth.h"

namespace ui::sound {

class MusicPlayer {
 public:
  static constexpr float kLevel = 0.7f;        // the music gain at full volume
  static constexpr double kDuckDb = -8.0;      // under the pause and results cards
  static constexpr double kFadeSeconds = 1.0;  // a song fading out at the end of a race, or in
  static constexpr double kLift = 1.08;        // the tempo of the final lap
  // Nodes kept free for the synthesiser's blips: notes are skipped rather than take them.
  static constexpr std::size_t kReservedNodes = 48;

  explicit MusicPlayer(SoundSynth& synth);

  // Plays `song` from its start after `delay` seconds, fading in; the song playing before fades
  // out. The song already playing goes on untouched; nullptr fades the song out.
  // A song that starts on a cue (after a stinger) comes in at once with `fadeIn` false.
  void play(const Song* song, double delay = 0.0, bool fadeIn = true);
  // The song fades out over kFadeSeconds and stops.
  void fadeOut();
  // Plays a song once over whatever plays (a stinger before replaces it).
  void stinger(const Song& song);
  // The song's tempo rises by kLift from its next bar on (or falls back).
  void setLifted(bool lifted);
  void setDucked(bool ducked);
  // 0 to 1, the options screen's music slider.
  void setVolume(double volume);

  // Every frame: builds the music's gain after the first unlock, follows the mute flag and the
  // mix, and schedules a bar ahead.
  void update();

  const Song* song() const { return song_.song; }
  // The stinger asked for and not yet scheduled to its end (that takes the next update).
  const Song* stingerPlaying() const { return stinger_.song; }
  bool lifted() const { return lifted_; }
  bool ducked() const { return ducked_; }
  double volume() const { return volume_; }
  // The level the music gain is heading for.
  float targetGain() const;
  // The level of the song's own gain: 1, or the duck.
  float songLevel() const;
  // Seconds a song lasts once through, at its own tempo.
  static double length(const Song& song);
  platform::audio::NodeId output() const { return gain_; }

 private:
  struct Playing {
    const Song* song = nullptr;
    MusicBand band;
    double delay = 0.0;       // before the band is built: seconds to wait from then
    double nextStep = 0.0;    // audio time of the next step to schedule
    std::int64_t step = 0;    // steps scheduled since the start
    double tempoScale = 1.0;  // fixed for a bar at a time
    bool fadeIn = true;
    bool done = false;
    double start = 0.0;    // audio time of the first step
    double fadeTau = 0.0;  // of the fade in
    float level = 1.0f;    // the band's gain, faded in to
  };

  void build(platform::audio::AudioContext& ctx);
  void begin(Playing& p, platform::audio::AudioContext& ctx);
  void retire(Playing& p, double tau);
  void schedule(Playing& p, platform::audio::AudioContext& ctx, bool loud);
  void playStep(Playing& p, std::int64_t step, double time, double stepSeconds);

  SoundSynth& synth_;
  platform::audio::NodeId gain_;
  platform::audio::BufferId noise_;
  Playing song_;
  Playing stinger_;
  bool lifted_ = false;
  bool ducked_ = false;
  double volume_ = 1.0;
  float appliedGain_ = -1.0f;
};

}  // namespace ui::sound
