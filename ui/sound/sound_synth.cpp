/*
 * Builds one lasting graph of engine tone and noise hiss, then steers it by gliding parameters
 * instead of starting and stopping nodes. unlock creates it; until then update and blip return at
 * once, while setVolumes keeps its values for build to use. Each blip adds a short-lived
 * oscillator and gain of its own beside that graph. Both paths meet at the master gain, and the
 * effects volume is applied before it, so the two volumes multiply.
 */
#include "ui/sound/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "platform/audio/audio_context.h"

namespace ui::sound {

using platform::audio::AudioContext;
using platform::audio::FilterType;
using platform::audio::NodeId;
using platform::audio::Wave;

namespace {

constexpr float kMasterGain = 0.7f;
constexpr float kIdleHz = 55.0f;
constexpr float kEngineHzPerLoad = 150.0f;
// Just off half, so the square sits at 27.555 Hz under the 55 Hz idle and drifts slowly against
// the sawtooth instead of locking an exact octave below.
constexpr float kSubRatio = 0.501f;
constexpr float kCutoffStartHz = 600.0f;
constexpr float kCutoffBaseHz = 400.0f;
constexpr float kCutoffPerLoad = 1600.0f;
constexpr float kOffroadCutoffDrop = 150.0f;
constexpr float kEngineGainBase = 0.05f;
constexpr float kEngineGainPerLoad = 0.07f;
constexpr float kSkidGain = 0.06f;
constexpr float kSkidCentreHz = 2400.0f;
constexpr float kSkidQ = 6.0f;
constexpr double kPitchTimeConstant = 0.05;
constexpr double kEngineGainTimeConstant = 0.1;
constexpr double kSkidTimeConstant = 0.05;
// An exponential ramp can't reach zero, so blips fade to this tiny level and are then stopped.
constexpr float kBlipFloor = 0.0001f;
constexpr double kVolumeTimeConstant = 0.05;

double volumeOf(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; }

}  // namespace

SoundSynth::SoundSynth(platform::audio::AudioOutputFactory openOutput) : openOutput_(std::move(openOutput)) {}

void SoundSynth::unlock() {
  if (ctx_) {
    if (ctx_->suspended()) ctx_->resume();
    return;
  }
  // A failed open is remembered, so later key presses don't try the factory again.
  if (outputMissing_) return;
  ctx_ = openOutput_ ? openOutput_() : nullptr;
  if (!ctx_) {
    outputMissing_ = true;
    return;
  }
  build();
}

void SoundSynth::build() {
  AudioContext& ctx = ctx_->context();
  const double now = ctx.currentTime();
  Graph& g = graph_;

  // Takes in a volume set before the first unlock, which setVolumes could only store.
  g.master = ctx.createGain(kMasterGain * static_cast<float>(master_));
  ctx.connect(g.master, ctx.destination());

  // The engine starts at its idle pitch, silent until update raises its gain.
  g.osc = ctx.createOscillator(Wave::Sawtooth, kIdleHz);
  g.osc2 = ctx.createOscillator(Wave::Square, kSubRatio * kIdleHz);
  g.lp = ctx.createBiquad(FilterType::LowPass, kCutoffStartHz);
  g.eg = ctx.createGain(0.0f);
  ctx.connect(g.osc, g.lp);
  ctx.connect(g.osc2, g.lp);
  ctx.connect(g.lp, g.eg);
  ctx.connect(g.eg, g.master);
  ctx.start(g.osc, now);
  ctx.start(g.osc2, now);

  // One second of white noise, looped, band-passed into a hiss.
  std::vector<float> noise(static_cast<std::size_t>(ctx.sampleRate()));
  std::mt19937 random{std::random_device{}()};
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  for (float& s : noise) s = uniform(random);
  g.sq = ctx.createBufferSource(ctx.createBuffer(std::move(noise)), true);
  g.bp = ctx.createBiquad(FilterType::BandPass, kSkidCentreHz, kSkidQ);
  g.sqg = ctx.createGain(0.0f);
  ctx.connect(g.sq, g.bp);
  ctx.connect(g.bp, g.sqg);
  ctx.connect(g.sqg, g.master);
  ctx.start(g.sq, now);
  ctx.commit();
}

void SoundSynth::setVolumes(double master, double effects) {
  master_ = volumeOf(master);
  effects_ = volumeOf(effects);
  if (!ctx_) return;
  AudioContext& ctx = ctx_->context();
  // Only the master gain needs moving here: update reads the effects volume on its next call, and
  // a blip reads it when it starts, so a tone already sounding keeps its own level.
  ctx.setTargetAtTime(ctx.gain(graph_.master), kMasterGain * static_cast<float>(master_), ctx.currentTime(),
                      kVolumeTimeConstant);
  ctx.commit();
}

void SoundSynth::update(double load, bool drifting, bool offroad, bool active) {
  if (!ctx_) return;
  // A NaN or infinite load would otherwise reach the pitch, cutoff and gain; it counts as standing
  // still.
  if (!std::isfinite(load)) load = 0.0;
  AudioContext& ctx = ctx_->context();
  const double t = ctx.currentTime();
  const auto l = static_cast<float>(load);
  // At load 1 the engine heads for 205 Hz, its cutoff for 2000 Hz (1850 off the road) and its gain
  // for 0.12 at full effects volume.
  const float f = kIdleHz + kEngineHzPerLoad * l;
  const float cutoff = kCutoffBaseHz + kCutoffPerLoad * l - (offroad ? kOffroadCutoffDrop : 0.0f);
  const auto fx = static_cast<float>(effects_);
  // Muting or going inactive only changes the target, so the oscillators keep running and the
  // sound can glide back without a restart.
  const float engineGain = muted || !active ? 0.0f : fx * (kEngineGainBase + kEngineGainPerLoad * l);
  const float skidGain = muted || !drifting ? 0.0f : fx * kSkidGain;
  ctx.setTargetAtTime(ctx.frequency(graph_.osc), f, t, kPitchTimeConstant);
  ctx.setTargetAtTime(ctx.frequency(graph_.osc2), kSubRatio * f, t, kPitchTimeConstant);
  ctx.setTargetAtTime(ctx.frequency(graph_.lp), cutoff, t, kPitchTimeConstant);
  ctx.setTargetAtTime(ctx.gain(graph_.eg), engineGain, t, kEngineGainTimeConstant);
  ctx.setTargetAtTime(ctx.gain(graph_.sqg), skidGain, t, kSkidTimeConstant);
  ctx.commit();
}

void SoundSynth::blip(double freq, double duration, Wave wave, double gain, std::optional<double> endFreq) {
  if (!ctx_ || muted || effects_ <= 0.0) return;
  gain *= effects_;
  AudioContext& ctx = ctx_->context();
  const double t = ctx.currentTime();
  const double end = t + duration;
  const NodeId osc = ctx.createOscillator(wave, static_cast<float>(freq));
  const NodeId amp = ctx.createGain(0.0f);
  if (osc.valid() && amp.valid()) {
    ctx.setValueAtTime(ctx.frequency(osc), static_cast<float>(freq), t);
    if (endFreq) ctx.exponentialRampToValueAtTime(ctx.frequency(osc), static_cast<float>(*endFreq), end);
    // Pins the peak at t as the start of the ramp; amp was created at 0, and an exponential can't
    // run from zero.
    ctx.setValueAtTime(ctx.gain(amp), static_cast<float>(gain), t);
    ctx.exponentialRampToValueAtTime(ctx.gain(amp), kBlipFloor, end);
    ctx.connect(osc, amp);
    ctx.connect(amp, graph_.master);
    ctx.start(osc, t);
    ctx.stop(osc, end);
  }
  // Handed back at once: the audio thread frees both when the tone has stopped (or, when the
  // pool was full and one of them could not be made, straight away).
  ctx.release(osc);
  ctx.release(amp);
  ctx.commit();
}

void SoundSynth::beep(double freq) { blip(freq, 0.25, Wave::Square, 0.12); }
void SoundSynth::boost() { blip(220, 0.5, Wave::Sawtooth, 0.12, 880.0); }
void SoundSynth::thud() { blip(120, 0.18, Wave::Triangle, 0.25, 50.0); }
void SoundSynth::skid() { blip(900, 0.08, Wave::Triangle, 0.05); }

}  // namespace ui::sound
