// The full-window seasonal effect: up to 46 snowflakes, petals, leaves, bats, lanterns, stars,
// confetti or sunbeams drifting over the game. `set` pre-draws the effect's sprites once into an
// atlas; `frame` moves the particles and lists one sprite per particle in `layer()`, which the GPU
// sprite batch draws over the 3D view. Nothing here touches GL, and nothing is drawn per frame
// with the 2D canvas.
//
// The owner calls `size` with the window's size, `frame` on every display refresh, and
// `setViewVisible` when the game's window is hidden or shown again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/looks/effect_kind.h"
#include "meta/looks/palette.h"
#include "platform/app/clock.h"
#include "platform/gfx/sprite_layer.h"

namespace meta {

struct Particle {
  double x = 0, y = 0;    // position, px
  double vx = 0, vy = 0;  // velocity, px/s
  double r = 0;           // half the drawn size, px
  double rot = 0;         // angle, rad
  double vr = 0;          // spin, rad/s
  int k = 0;              // sprite index
  double ph = 0;          // phase, s
};

class ParticleOverlay {
 public:
  static constexpr int kMaxParticles = 46;
  static constexpr int kSpriteSize = 48;
  static constexpr double kSpriteMotifSize = 20;
  static constexpr double kMaxStep = 0.05;  // s

  // With `reduceMotion` on every effect is `none`. `uniform` gives numbers in [0, 1); by default
  // a generator seeded by the system.
  ParticleOverlay(const platform::Clock& clock, bool reduceMotion, std::function<double()> uniform = {});

  // The window's inner size in layout pixels; running particles keep their positions.
  void size(int width, int height);
  // Starts an effect, replacing sprites and particles; kind `none` switches the overlay off.
  void set(std::string_view kind, const Palette& palette, bool gold = false);
  // Switches reduced motion at once: on stops the effect, off starts the one last set again.
  void setReduceMotion(bool reduce);
  // A new particle of the current kind: spread over the window when `initial`, else entering
  // from the top (falling kinds) or the bottom (rising kinds).
  Particle spawn(bool initial);
  // Advances and lists the sprites of one frame; `t` in ms on the clock's monotonic scale.
  void frame(double t);
  // While the view is hidden nothing moves or is drawn; when it shows again time restarts.
  void setViewVisible(bool visible);

  bool off() const { return kind_ == "none"; }
  bool reduceMotion() const { return reduce_; }
  const std::string& kind() const { return kind_; }
  const std::vector<Particle>& particles() const { return ps_; }
  int width() const { return W_; }
  int height() const { return H_; }
  // The sprites to draw this frame and their atlas; not visible while off or hidden.
  const gfx::SpriteLayer& layer() const { return layer_; }

 private:
  void drawSprites(const Palette& palette, bool gold);
  double u() { return uniform_(); }

  const platform::Clock& clock_;
  bool reduce_;
  std::function<double()> uniform_;
  // The effect last set, shown once motion is no longer reduced.
  std::string asked_ = "none";
  Palette askedPalette_;
  bool askedGold_ = false;
  std::string kind_ = "none";
  const EffectKind* effect_ = nullptr;
  std::vector<Particle> ps_;
  double last_ = 0;  // ms
  bool viewVisible_ = true;
  int W_ = 1, H_ = 1;
  gfx::SpriteLayer layer_;
};

}  // namespace meta
