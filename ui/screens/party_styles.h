// The looks of the party's join card: four seat slots side by side, each with the player's
// name in their kart's colour, the device, the kart and its arrows; an open slot is dashed.
#pragma once

#include "platform/overlay/stylesheet.h"

namespace ui {

void addPartyStyles(overlay::Stylesheet& sheet);

}  // namespace ui
