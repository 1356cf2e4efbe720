/*
 * Paints a look's tile in layers: gradient, optional gold frame, faint scatter, then the central
 * motif. `paintSwatch` makes a surface in device pixels and scales it, so `drawSwatch` can keep
 * working in layout units.
 */
#include "meta/looks/swatch.h"

#include <algorithm>
#include <cmath>

#include "meta/looks/look.h"
#include "meta/looks/motif.h"
#include "platform/canvas/canvas.h"

namespace meta {

namespace {

constexpr double kScatterAlpha = 0.18;
constexpr int kScatterCount = 6;

}  // namespace

void drawSwatch(canvas::Canvas& g, double w, double h, const Palette& p, std::string_view motif,
                std::string_view style) {
  const double m = std::min(w, h);
  g.save();
  g.setFillStyle(canvas::Gradient::linear(0, 0, w, h).addColorStop(0, p.base).addColorStop(1, p.deep));
  g.beginPath();
  g.roundRect(0, 0, w, h, 0.16 * m);
  g.fill();
  // The scatter starts at the corner; keep it on the tile.
  g.save();
  g.clip();
  if (ownedByEveryone(style)) {
    g.setStrokeStyle(kGoldAccent);
    g.setLineWidth(std::max(2.0, 0.05 * w));
    // Inset by 2, while the line grows with the width: at 100 wide it is 5 thick, and the clip
    // trims the outer half unit.
    g.beginPath();
    g.roundRect(2, 2, w - 4, h - 4, 0.14 * m);
    g.stroke();
  }
  // A faint scatter: fractions (37k mod 100, 61k mod 100) / 100 of the tile.
  g.setGlobalAlpha(kScatterAlpha);
  // k = 0 lands on the corner, k = 1 at (0.37, 0.61) and k = 2 at (0.74, 0.22) of the tile.
  for (int k = 0; k < kScatterCount; ++k)
    drawMotif(g, motif, (37 * k % 100) / 100.0 * w, (61 * k % 100) / 100.0 * h, 0.12 * w, p.light);
  // Ends both the clip and the faint alpha, so the central motif is painted at the caller's full
  // strength.
  g.restore();
  drawMotif(g, motif, w / 2, h / 2, 0.3 * m, p.light, p.accent);
  g.restore();
}

double swatchPixelRatio(double devicePixelRatio) {
  // Written as a negated comparison so that NaN also falls back to 1.
  if (!(devicePixelRatio > 0) || !std::isfinite(devicePixelRatio)) return 1;
  return std::min(2.0, devicePixelRatio);
}

std::unique_ptr<canvas::Canvas> paintSwatch(int w, int h, double devicePixelRatio, const Palette& p,
                                            std::string_view motif, std::string_view style) {
  const double ratio = swatchPixelRatio(devicePixelRatio);
  auto g = std::make_unique<canvas::Canvas>(static_cast<int>(std::lround(w * ratio)),
                                            static_cast<int>(std::lround(h * ratio)));
  g->scale(ratio, ratio);
  drawSwatch(*g, w, h, p, motif, style);
  return g;
}

}  // namespace meta
