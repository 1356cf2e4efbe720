// The looks of the meta layer's interface, written once as stylesheet rules: the common controls
// (call-to-action, small button, link, explanatory line, gem counter and icons), the panel frame
// and head, the menu bar, the daily and season views, the shop and key, toasts, the notice and
// the share button. Colours that follow the running season are set on the elements themselves.
#pragma once

#include "platform/overlay/stylesheet.h"

namespace meta {

void addPanelStyles(overlay::Stylesheet& sheet);

}  // namespace meta
