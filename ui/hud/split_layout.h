// Where each player's view sits in the window when several race on one screen.
//
// One player has the whole window. Two split it in halves, one above the other or side by side,
// whichever leaves each view nearer the 4:3 shape the race camera is made for (equally near:
// one above the other). Three and four players take the quadrants in reading order; with three,
// the fourth quadrant holds the minimap, large. Rects are whole window pixels from the top left,
// and the views together cover the window without overlapping.
#pragma once

#include <optional>
#include <vector>

namespace ui {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ViewRect&) const = default;
};

struct SplitLayout {
  std::vector<ViewRect> views;      // one per player, in seat order
  std::optional<ViewRect> minimap;  // the spare quadrant of three players
};

// For `players` from 1 to 4 (fewer counts as one, more as four) in a window of that size.
SplitLayout splitLayout(int players, int width, int height);

}  // namespace ui
