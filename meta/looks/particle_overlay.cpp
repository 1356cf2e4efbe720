/*
 * Turns an effect's description into an atlas and a set of drifting particles, and advances them
 * by elapsed time. set builds both from effect_, frame then moves ps_ and rewrites the sprite list
 * in layer_, and spawn serves both. effect_ is null exactly while the kind is "none", so frame
 * tests off() before using it. size should come before set, which takes the particle count from
 * the window's area.
 */
#include "meta/looks/particle_overlay.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "meta/looks/motif.h"
#include "platform/canvas/canvas.h"

namespace meta {

namespace {

// A window of 1040 × 650 gets 676000 / 26000 = 26 particles; 1920 × 1080 would give about 80 and
// is capped at 46.
constexpr double kAreaPerParticle = 26000;  // px² of window per particle
// Must stay inside the limits frame uses for leaving particles (30 below, 40 above), or new ones
// would be replaced at once.
constexpr double kEnterMargin = 20;         // px outside the window where new particles start

// The engine is shared because std::function needs a copyable target; copies then continue one
// sequence instead of repeating it.
std::function<double()> systemUniform() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

}  // namespace

ParticleOverlay::ParticleOverlay(const platform::Clock& clock, bool reduceMotion, std::function<double()> uniform)
    : clock_(clock), reduce_(reduceMotion), uniform_(uniform ? std::move(uniform) : systemUniform()) {
  ps_.reserve(kMaxParticles);
  layer_.sprites.reserve(kMaxParticles);
  layer_.cellSize = kSpriteSize;
}

void ParticleOverlay::size(int width, int height) {
  W_ = std::max(1, width);
  H_ = std::max(1, height);
  layer_.viewWidth = static_cast<float>(W_);
  layer_.viewHeight = static_cast<float>(H_);
}

void ParticleOverlay::set(std::string_view kind, const Palette& palette, bool gold) {
  // Stored before reduced motion turns the kind into "none", so that setReduceMotion can bring the
  // effect back.
  asked_ = std::string(kind);
  askedPalette_ = palette;
  askedGold_ = gold;
  if (reduce_) kind = "none";
  ps_.clear();
  layer_.sprites.clear();
  kind_ = std::string(kind);
  if (off()) {
    effect_ = nullptr;
    layer_.visible = false;
    return;
  }
  effect_ = &effectKind(kind_);
  // Must precede spawn, which picks a sprite index below the cellCount set here.
  drawSprites(palette, gold);
  const double full = std::min<double>(kMaxParticles, static_cast<double>(W_) * H_ / kAreaPerParticle);
  const int count = static_cast<int>(std::lround(full * effect_->countFactor));
  for (int i = 0; i < count; ++i) ps_.push_back(spawn(true));
  last_ = clock_.monotonicMs();
  layer_.visible = viewVisible_;
}

void ParticleOverlay::setReduceMotion(bool reduce) {
  if (reduce == reduce_) return;
  reduce_ = reduce;
  // Copied because set overwrites asked_ while its kind argument would still be a view into it.
  const std::string kind = asked_;
  const Palette palette = askedPalette_;
  set(kind, palette, askedGold_);
}

// Lays out one row with a cell for each motif and colour pair: 2 motifs in 3 colours make 6 cells,
// 288 × 48 pixels.
void ParticleOverlay::drawSprites(const Palette& palette, bool gold) {
  const std::vector<std::string> colors = spriteColors(*effect_, palette, gold);
  const std::string second = secondColor(palette, gold);
  const int count = static_cast<int>(effect_->motifs.size() * colors.size());
  canvas::Canvas atlas(kSpriteSize * count, kSpriteSize);
  int cell = 0;
  for (std::string_view motif : effect_->motifs)
    for (const std::string& color : colors)
      drawMotif(atlas, motif, kSpriteSize * cell++ + kSpriteSize / 2.0, kSpriteSize / 2.0, kSpriteMotifSize, color,
                second);
  // The batch blends premultiplied colour, which keeps the sprites' soft edges clean when scaled.
  layer_.atlas = atlas.rgba();
  // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 25727 / 255 = 100.
  for (std::size_t i = 0; i < layer_.atlas.size(); i += 4) {
    const unsigned a = layer_.atlas[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      layer_.atlas[i + c] = static_cast<std::uint8_t>((layer_.atlas[i + c] * a + 127) / 255);
  }
  layer_.cellCount = count;
  ++layer_.atlasVersion;
}

Particle ParticleOverlay::spawn(bool initial) {
  const EffectKind& e = effect_ ? *effect_ : effectKind("");
  Particle p;
  p.r = e.radiusMin + e.radiusSpan * u();
  p.x = u() * W_;
  p.y = initial ? u() * H_ : (e.rising ? H_ + kEnterMargin : -kEnterMargin);
  p.vx = (u() - 0.5) * e.sideSpeed;
  // Upward is negative. A fixed fallSpeed is taken with its own sign, whatever rising says;
  // otherwise the speed lies between 18 and 48.
  p.vy = e.fallSpeed != 0 ? e.fallSpeed : (18 + 30 * u()) * (e.rising ? -1 : 1);
  p.rot = 6 * u();
  p.vr = (u() - 0.5) * 1.5;
  // The two limits keep the index valid if the generator returns 1.0 or there are no cells.
  p.k = std::min(layer_.cellCount - 1, static_cast<int>(u() * layer_.cellCount));
  p.k = std::max(0, p.k);
  p.ph = 6 * u();
  return p;
}

void ParticleOverlay::frame(double t) {
  // Capped so that a stall moves nothing far; never negative, whatever the caller's clock did.
  const double dt = std::clamp((t - last_) / 1000, 0.0, kMaxStep);
  // Updated even when nothing is drawn, so skipped time is not made up later.
  last_ = t;
  if (!viewVisible_ || off()) return;
  layer_.sprites.clear();
  const float opacity = static_cast<float>(effect_->opacity);
  for (Particle& p : ps_) {
    p.ph += dt;
    p.x += (p.vx + 12 * std::sin(1.3 * p.ph)) * dt;
    p.y += p.vy * dt;
    p.rot += p.vr * dt;
    if (p.y > H_ + 30 || p.y < -40 || p.x < -40 || p.x > W_ + 40) {
      // The replacement gets its first sprite in the next frame.
      p = spawn(false);
      continue;
    }
    // Swaying stays within 0.2 rad, about 11 degrees, to either side.
    const double turn = effect_->sways ? 0.2 * std::sin(p.ph) : p.rot;
    layer_.sprites.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.r),
                              static_cast<float>(turn), opacity, static_cast<std::uint32_t>(p.k)});
  }
}

void ParticleOverlay::setViewVisible(bool visible) {
  // Only a change from hidden to shown restarts time; a repeated call while visible loses no step.
  if (visible && !viewVisible_) last_ = clock_.monotonicMs();
  viewVisible_ = visible;
  layer_.visible = visible && !off();
}

}  // namespace meta
