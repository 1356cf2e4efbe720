// What the player's own device calls a control: a key by the cap the keyboard layout prints on
// it ("Z" on the "w" position of a French keyboard, arrows as arrows), and a controller button
// by the name its maker prints (Xbox A, PlayStation ✕, Nintendo B for the bottom button), with
// that button's colour where the maker gives it one.
#pragma once

#include <functional>
#include <string>

#include "platform/app/gamepad.h"

namespace ui {

using KeyCapFn = std::function<std::string(const std::string&)>;

// A key name as shown; `cap` gives the layout's letter for a position (null: the name upper-cased).
std::string keyLabel(const std::string& name, const KeyCapFn& cap);

struct PadLabel {
  std::string text;
  std::string colour;  // #RRGGBB, or empty for the plain text colour
};
PadLabel padLabel(platform::PadFamily family, const std::string& control);

}  // namespace ui
