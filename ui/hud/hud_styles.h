// The looks of the heads-up display, written once as stylesheet rules: the pills, the position,
// the drift-charge bar, "BOOST!", the shield sign, the minimap frame, the count element, the
// speed lines and the item, pause and touch-pad buttons with their states.
#pragma once

#include "platform/overlay/stylesheet.h"

namespace ui {

void addHudStyles(overlay::Stylesheet& sheet);

}  // namespace ui
