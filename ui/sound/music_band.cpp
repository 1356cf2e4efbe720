/*
 * Plays each note as a short chain of nodes: source, envelope gain, the part's bus, the song's
 * gain, then out. build comes first and leaves the song silent until fade raises it; before build
 * and after release ctx_ is null, and the notes and fades do nothing. Each note is scheduled whole
 * when called, so it needs no later call to end it.
 */
#include "ui/sound/music_band.h"

#include <algorithm>

namespace ui::sound {

using platform::audio::AudioContext;
using platform::audio::FilterType;
using platform::audio::NodeId;
using platform::audio::Wave;

namespace {

// An exponential ramp cannot reach zero, so drum hits end at this level, -80 dB.
constexpr float kSilence = 0.0001f;
constexpr float kKickHighHz = 150.0f;
constexpr float kKickLowHz = 45.0f;
constexpr double kKickSweep = 0.1;
constexpr double kKickLength = 0.3;
constexpr float kSnareHz = 1800.0f;
constexpr float kSnareQ = 0.7f;
constexpr float kSnareBodyHz = 185.0f;
constexpr double kSnareLength = 0.16;
constexpr float kHatHz = 9000.0f;
constexpr float kHatQ = 0.9f;
constexpr double kHatLength = 0.045;
// Scaled by the song's drum gain and the velocity: a kick at gain 0.8 and velocity 0.55 peaks at
// 0.75 * 0.8 * 0.55 = 0.33.
constexpr float kKickLevel = 0.75f;
constexpr float kSnareLevel = 0.55f;
constexpr float kHatLevel = 0.22f;

}  // namespace

// Needs a fresh or released band, since the old handles are overwritten.
void MusicBand::build(AudioContext& ctx, NodeId out, const Song& song, platform::audio::BufferId noise) {
  ctx_ = &ctx;
  noise_ = noise;
  drums_ = song.drums.gain;
  gain_ = ctx.createGain(0.0f);
  ctx.connect(gain_, out);
  // Same order as the first four values of Part, which index the buses.
  const Voice* voices[] = {&song.lead, &song.bass, &song.arp, &song.pad};
  for (std::size_t i = 0; i < 4; ++i) buses_[i] = ctx.createBiquad(FilterType::LowPass, voices[i]->cutoff);
  buses_[static_cast<std::size_t>(Part::Kick)] = ctx.createGain(1.0f);
  buses_[static_cast<std::size_t>(Part::Snare)] = ctx.createBiquad(FilterType::BandPass, kSnareHz, kSnareQ);
  buses_[static_cast<std::size_t>(Part::Hat)] = ctx.createBiquad(FilterType::BandPass, kHatHz, kHatQ);
  for (NodeId b : buses_) ctx.connect(b, gain_);
}

void MusicBand::fade(float level, double time, double tau) {
  if (ctx_) ctx_->setTargetAtTime(ctx_->gain(gain_), level, time, tau);
}

// Cuts off what fade leaves, as its curve only nears its target: after five time constants about
// 0.7% remains.
void MusicBand::silence(double time) {
  if (ctx_) ctx_->setValueAtTime(ctx_->gain(gain_), 0.0f, time);
}

void MusicBand::release() {
  if (!ctx_) return;
  for (NodeId& b : buses_) {
    ctx_->release(b);
    b = NodeId{};
  }
  ctx_->release(gain_);
  gain_ = NodeId{};
  // Makes a second release harmless; a closing fade must be scheduled before this.
  ctx_ = nullptr;
}

NodeId MusicBand::envelope(Part part, const Voice& v, float peak, double time, double length) {
  AudioContext& ctx = *ctx_;
  const NodeId env = ctx.createGain(0.0f);
  const auto g = ctx.gain(env);
  const double attack = std::max(0.001, static_cast<double>(v.attack));
  ctx.setValueAtTime(g, 0.0f, time);
  // A third of the attack as time constant brings the level to about 95% of the peak when the
  // attack ends.
  ctx.setTargetAtTime(g, peak, time, attack / 3.0);
  ctx.setTargetAtTime(g, peak * v.sustain, time + attack, std::max(0.001, v.decay / 3.0));
  // The release waits for the attack: length 0.02 with attack 0.05 starts falling at 0.05.
  ctx.setTargetAtTime(g, 0.0f, time + std::max(length, attack), std::max(0.001, v.release / 3.0));
  ctx.connect(env, bus(part));
  return env;
}

// Jumps straight to the peak, which must be above zero for the exponential ramp to work.
NodeId MusicBand::percussive(Part part, float peak, double time, double length) {
  AudioContext& ctx = *ctx_;
  const NodeId env = ctx.createGain(0.0f);
  ctx.setValueAtTime(ctx.gain(env), peak, time);
  ctx.exponentialRampToValueAtTime(ctx.gain(env), kSilence, time + length);
  ctx.connect(env, bus(part));
  return env;
}

// Connect the source first, as its handle is given up here.
void MusicBand::finish(NodeId source, double time, double stop) {
  ctx_->start(source, time);
  ctx_->stop(source, stop);
  ctx_->release(source);
}

void MusicBand::tone(Part part, const Voice& v, int midi, double time, double length, float velocity) {
  if (!ctx_ || v.gain <= 0.0f || midi < kLowestNote || midi > kHighestNote) return;
  AudioContext& ctx = *ctx_;
  const NodeId osc = ctx.createOscillator(v.wave, static_cast<float>(noteHz(midi)));
  const NodeId env = envelope(part, v, v.gain * velocity, time, length);
  ctx.connect(osc, env);
  // Two release times are six of the envelope's time constants, leaving about 0.25%. Length 0.2,
  // attack 0.01 and release 0.1 stop the note at 0.4 s.
  finish(osc, time, time + std::max(length, static_cast<double>(v.attack)) + 2.0 * v.release);
  ctx.release(env);
}

void MusicBand::chord(const Voice& v, const std::array<int, 3>& midi, double time, double length) {
  if (!ctx_ || v.gain <= 0.0f) return;
  AudioContext& ctx = *ctx_;
  const NodeId env = envelope(Part::Pad, v, v.gain, time, length);
  const double stop = time + std::max(length, static_cast<double>(v.attack)) + 2.0 * v.release;
  for (const int note : midi) {
    // Drops just this note; the rest of the chord still sounds.
    if (note < kLowestNote || note > kHighestNote) continue;
    const NodeId osc = ctx.createOscillator(v.wave, static_cast<float>(noteHz(note)));
    ctx.connect(osc, env);
    finish(osc, time, stop);
  }
  ctx.release(env);
}

void MusicBand::kick(double time, float velocity) {
  if (!ctx_ || drums_ <= 0.0f) return;
  AudioContext& ctx = *ctx_;
  const NodeId osc = ctx.createOscillator(Wave::Sine, kKickHighHz);
  // Gives the sweep its starting point; halfway through, at 50 ms, the pitch is about 82 Hz.
  ctx.setValueAtTime(ctx.frequency(osc), kKickHighHz, time);
  ctx.exponentialRampToValueAtTime(ctx.frequency(osc), kKickLowHz, time + kKickSweep);
  const NodeId env = percussive(Part::Kick, drums_ * kKickLevel * velocity, time, kKickLength);
  ctx.connect(osc, env);
  finish(osc, time, time + kKickLength);
  ctx.release(env);
}

// Two sources share one envelope, making three nodes. The player's budget of 17 nodes a step
// counts them, so a node added to any instrument must be added there too.
void MusicBand::snare(double time, float velocity) {
  if (!ctx_ || drums_ <= 0.0f) return;
  AudioContext& ctx = *ctx_;
  const NodeId env = percussive(Part::Snare, drums_ * kSnareLevel * velocity, time, kSnareLength);
  const NodeId noise = ctx.createBufferSource(noise_, true);
  const NodeId body = ctx.createOscillator(Wave::Triangle, kSnareBodyHz);
  ctx.connect(noise, env);
  ctx.connect(body, env);
  finish(noise, time, time + kSnareLength);
  finish(body, time, time + kSnareLength);
  ctx.release(env);
}

void MusicBand::hat(double time, float velocity) {
  if (!ctx_ || drums_ <= 0.0f) return;
  AudioContext& ctx = *ctx_;
  const NodeId env = percussive(Part::Hat, drums_ * kHatLevel * velocity, time, kHatLength);
  const NodeId noise = ctx.createBufferSource(noise_, true);
  ctx.connect(noise, env);
  finish(noise, time, time + kHatLength);
  // Let go only after the source is connected to it.
  ctx.release(env);
}

}  // namespace ui::sound
