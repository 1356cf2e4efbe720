// The looks of the heads-up display, written once as stylesheet rules: the pills, the position,
// the drift-charge bar, "BOOST!", the shield sign, the minimap frame, the count element, the
// speed lines and the item, pause and touch-pad buttons with their states.
#pragma once

#include "platform/overlay/stylesheet.h"

namespace ui {

// The overlay root's class while the race HUD shows.
inline constexpr const char* kHudUp = "hud-up";
// The overlay root's class in a window too narrow for a card between the HUD's side columns.
inline constexpr const char* kNarrow = "narrow";

// The minimap's square and its distance from the window's right edge.
inline constexpr float kMiniSize = 120;
inline constexpr float kMiniInset = 10;
// How far in from either side the HUD's columns (position and minimap on top, speed below)
// reach, with a gap: a card up during a race keeps inside them.
inline constexpr float kHudSideBand = kMiniInset + kMiniSize + 10;
// The narrowest card that still reads well between those columns; a window narrower than that
// and both columns is narrow.
inline constexpr float kNarrowestCard = 360;
inline constexpr float kNarrowWindow = kNarrowestCard + 2 * kHudSideBand;

void addHudStyles(overlay::Stylesheet& sheet);

}  // namespace ui
