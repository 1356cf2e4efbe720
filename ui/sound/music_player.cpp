#include "ui/sound/music_player.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ui::sound {

using platform::audio::AudioContext;

namespace {

constexpr double kMixTau = 0.05;        // mute, volume and duck changes
constexpr double kCrossfadeTau = 0.15;  // a song giving way to the next one
constexpr double kCueTau = 0.005;       // a song starting on its cue
constexpr double kStartAhead = 0.05;    // the first step, after the band is built
// Nodes a step can make at most: every part at once, the pad's chord and the snare's two sources.
constexpr std::size_t kNodesPerStep = 17;
constexpr double kMostDetached = 0.03;  // seconds

// How long a note of `steps` steps sounds: a little short of the next note, so that repeated
// notes are heard apart, but long notes do not leave a hole.
double soundingLength(int steps, double stepSeconds, double share) {
  const double full = steps * stepSeconds;
  return full - std::min(full * share, kMostDetached);
}

// Steps a note starting at `at` lasts: itself and the holds after it, up to `end`.
int heldSteps(const char* pattern, int at, int end) {
  int steps = 1;
  while (at + steps < end && patternStep(pattern, at + steps) == '-') ++steps;
  return steps;
}

}  // namespace

MusicPlayer::MusicPlayer(SoundSynth& synth) : synth_(synth) {}

double MusicPlayer::length(const Song& song) { return songBars(song) * barSeconds(song); }

float MusicPlayer::targetGain() const { return synth_.muted ? 0.0f : static_cast<float>(kLevel * volume_); }

float MusicPlayer::songLevel() const { return ducked_ ? static_cast<float>(std::pow(10.0, kDuckDb / 20.0)) : 1.0f; }

void MusicPlayer::play(const Song* song, double delay, bool fadeIn) {
  if (song && song == song_.song) return;
  retire(song_, kCrossfadeTau);
  song_.song = song;
  song_.delay = std::isfinite(delay) && delay > 0.0 ? delay : 0.0;
  song_.fadeIn = fadeIn;
}

void MusicPlayer::fadeOut() { retire(song_, kFadeSeconds / 5.0); }

void MusicPlayer::stinger(const Song& song) {
  retire(stinger_, kCrossfadeTau);
  stinger_.song = &song;
  stinger_.fadeIn = false;
}

void MusicPlayer::setLifted(bool lifted) { lifted_ = lifted; }
void MusicPlayer::setDucked(bool ducked) { ducked_ = ducked; }
void MusicPlayer::setVolume(double volume) { volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0; }

void MusicPlayer::retire(Playing& p, double tau) {
  if (p.band.built()) {
    if (platform::audio::AudioOutput* out = synth_.ctx()) {
      // Five time constants down is below -40 dB: from there on, nothing.
      const double now = out->context().currentTime();
      p.band.fade(0.0f, now, tau);
      p.band.silence(now + 5.0 * tau);
    }
    p.band.release();
  }
  p = Playing{};
}

void MusicPlayer::build(AudioContext& ctx) {
  gain_ = ctx.createGain(0.0f);
  ctx.connect(gain_, synth_.graph().master);
  appliedGain_ = -1.0f;
  if (!noise_.valid()) {
    // A second of white noise from a fixed seed, so every render of a song is the same.
    std::vector<float> noise(static_cast<std::size_t>(ctx.sampleRate()));
    std::uint32_t state = 0x9E3779B9u;
    for (float& s : noise) {
      state = state * 1664525u + 1013904223u;
      s = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    noise_ = ctx.createBuffer(std::move(noise));
  }
}

void MusicPlayer::begin(Playing& p, AudioContext& ctx) {
  p.band = MusicBand{};
  p.band.build(ctx, gain_, *p.song, noise_);
  const double start = ctx.currentTime() + kStartAhead + p.delay;
  p.level = &p == &song_ ? songLevel() : 1.0f;
  p.fadeTau = p.fadeIn ? kFadeSeconds / 5.0 : kCueTau;
  p.band.fade(p.level, start, p.fadeTau);
  p.start = start;
  p.nextStep = start;
  p.delay = 0.0;
}

void MusicPlayer::update() {
  platform::audio::AudioOutput* out = synth_.ctx();
  if (!out) return;
  AudioContext& ctx = out->context();
  // A batch the audio thread never got (its queue was full) leaves stale handles: made again.
  if (!ctx.alive(gain_)) build(ctx);
  const float target = targetGain();
  if (target != appliedGain_) {
    ctx.setTargetAtTime(ctx.gain(gain_), target, ctx.currentTime(), kMixTau);
    appliedGain_ = target;
  }
  for (Playing* p : {&song_, &stinger_}) {
    if (!p->song) continue;
    if (!p->band.built() || !ctx.alive(p->band.gain())) begin(*p, ctx);
    if (p == &song_ && p->level != songLevel()) {
      // The duck follows the cards; a song still waiting for its start comes in at the new level.
      p->level = songLevel();
      const double now = ctx.currentTime();
      if (now < p->start)
        p->band.fade(p->level, p->start, p->fadeTau);
      else
        p->band.fade(p->level, now, kMixTau);
    }
    schedule(*p, ctx, !synth_.muted);
    if (p->done) {
      p->band.release();
      *p = Playing{};
    }
  }
  if (!ctx.commit()) appliedGain_ = -1.0f;
}

void MusicPlayer::schedule(Playing& p, AudioContext& ctx, bool loud) {
  const Song& song = *p.song;
  const std::int64_t total = static_cast<std::int64_t>(songBars(song)) * kStepsPerBar;
  if (total == 0) {
    p.done = true;
    return;
  }
  const double now = ctx.currentTime();
  const bool main = &p == &song_;
  // Late (the interface thread stalled): the steps that have passed are skipped, on the grid.
  if (p.nextStep < now) {
    const double stepSeconds = barSeconds(song, p.tempoScale) / kStepsPerBar;
    const auto behind = static_cast<std::int64_t>(std::ceil((now - p.nextStep) / stepSeconds));
    p.step += behind;
    p.nextStep += static_cast<double>(behind) * stepSeconds;
  }
  while (!p.done) {
    if (!song.loop && p.step >= total) {
      p.done = true;
      break;
    }
    if (p.step % kStepsPerBar == 0) p.tempoScale = main && lifted_ ? kLift : 1.0;
    const double bar = barSeconds(song, p.tempoScale);
    if (p.nextStep >= now + bar) break;
    const double stepSeconds = bar / kStepsPerBar;
    if (loud && ctx.nodesInUse() + kNodesPerStep + kReservedNodes <= platform::audio::kMaxNodes)
      playStep(p, p.step % total, p.nextStep, stepSeconds);
    p.nextStep += stepSeconds;
    ++p.step;
  }
}

void MusicPlayer::playStep(Playing& p, std::int64_t step, double time, double stepSeconds) {
  const Song& song = *p.song;
  int barInSection = 0;
  const Section* section = sectionOfBar(song, step / kStepsPerBar, barInSection);
  if (!section) return;
  const int s = static_cast<int>(step % kStepsPerBar);
  // NOLINTNEXTLINE(bugprone-signed-char-misuse): a chord root is a signed semitone offset
  const int root = section->chords[static_cast<std::size_t>(barInSection)];
  MusicBand& band = p.band;

  const int leadAt = barInSection * kStepsPerBar + s;
  if (const int offset = noteOffset(patternStep(section->lead, leadAt)); offset >= 0) {
    const int held = heldSteps(section->lead, leadAt, sectionBars(*section) * kStepsPerBar);
    band.tone(Part::Lead, song.lead, scaleNote(song.tonic + 12 * song.lead.octave, song.scale, offset), time,
              soundingLength(held, stepSeconds, 0.08), 1.0f);
  }
  const std::pair<Part, const Voice*> chordParts[] = {{Part::Bass, &song.bass}, {Part::Arp, &song.arp}};
  for (const auto& [part, voice] : chordParts) {
    const char* pattern = part == Part::Bass ? section->bass : section->arp;
    if (const int offset = noteOffset(patternStep(pattern, s)); offset >= 0) {
      const int held = heldSteps(pattern, s, kStepsPerBar);
      band.tone(part, *voice, scaleNote(song.tonic + 12 * voice->octave, song.scale, root + offset), time,
                soundingLength(held, stepSeconds, 0.15), 1.0f);
    }
  }
  if (section->pad && s == 0) {
    const int base = song.tonic + 12 * song.pad.octave;
    band.chord(song.pad,
               {scaleNote(base, song.scale, root), scaleNote(base, song.scale, root + 2),
                scaleNote(base, song.scale, root + 4)},
               time, kStepsPerBar * stepSeconds);
  }
  auto hit = [&](const char* pattern) -> float {
    const char c = patternStep(pattern, s);
    return c == 'x' ? 1.0f : c == 'o' ? 0.55f : 0.0f;
  };
  if (const float v = hit(section->kick); v > 0.0f) band.kick(time, v);
  const char* snare = barInSection == sectionBars(*section) - 1 && section->fill ? section->fill : section->snare;
  if (const float v = hit(snare); v > 0.0f) band.snare(time, v);
  if (const float v = hit(section->hat); v > 0.0f) band.hat(time, v);
}

}  // namespace ui::sound
