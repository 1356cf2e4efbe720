// The split of the window among the players' views.
#include "ui/hud/split_layout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// How far a view of that size is from 4:3, as a ratio either way.
double awayFromFourThirds(int w, int h) {
  if (w <= 0 || h <= 0) return 0.0;
  return std::fabs(std::log((static_cast<double>(w) / h) / (4.0 / 3.0)));
}

}  // namespace

SplitLayout splitLayout(int players, int width, int height) {
  const int w = std::max(0, width), h = std::max(0, height);
  const int left = w / 2, top = h / 2;
  SplitLayout out;
  switch (std::clamp(players, 1, 4)) {
    case 1: out.views = {{0, 0, w, h}}; break;
    case 2:
      if (awayFromFourThirds(left, h) < awayFromFourThirds(w, top)) {
        out.views = {{0, 0, left, h}, {left, 0, w - left, h}};
      } else {
        out.views = {{0, 0, w, top}, {0, top, w, h - top}};
      }
      break;
    default: {
      const ViewRect quadrants[] = {
          {0, 0, left, top}, {left, 0, w - left, top}, {0, top, left, h - top}, {left, top, w - left, h - top}};
      const auto n = static_cast<std::size_t>(std::clamp(players, 3, 4));
      out.views.assign(quadrants, quadrants + n);
      if (n == 3) out.minimap = quadrants[3];
      break;
    }
  }
  return out;
}

}  // namespace ui
