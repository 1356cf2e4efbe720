// The looks of the options card: its panel, tabs, rows of steppers and switches, bars and the
// binding buttons.
#pragma once

#include "platform/overlay/stylesheet.h"

namespace ui {

void addOptionsStyles(overlay::Stylesheet& sheet);

}  // namespace ui
