// The looks of the screens, written once as stylesheet rules: the overlay's three classes, the
// card and its parts (titles, buttons, kart and difficulty rows, track tiles, footer), the help
// panel, the results cards and the splash.
#pragma once

#include "platform/overlay/stylesheet.h"

namespace ui {

// The overlay root's class while the screens show a card.
inline constexpr const char* kCardUp = "card-up";

void addCardStyles(overlay::Stylesheet& sheet);

// The dark ringed tile a kart choice sits on, its text centred.
overlay::Style tileStyle();

}  // namespace ui
