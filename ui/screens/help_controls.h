// The controls the help card names, for the device in the player's hands: the keyboard's keys
// as its layout prints them, or the controller's buttons as its maker names them, each read from
// the bindings, so a rebinding shows there too. The touch pad keeps its own words.
#pragma once

#include <string>

#include "race/input_bindings.h"
#include "ui/screens/device_names.h"

namespace ui {

struct HelpControls {
  std::string drive;  // after "Drive:"
  std::string drift;  // the control held to drift
  std::string item;   // how to use an item, "Press E"
};

struct DeviceInUse {
  bool pad = false;
  platform::PadFamily family = platform::PadFamily::other;
};

HelpControls helpControls(bool coarsePointer, const race::InputBindings& bindings, DeviceInUse device,
                          const KeyCapFn& keyCap);

}  // namespace ui
