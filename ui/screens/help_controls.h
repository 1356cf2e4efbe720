// The controls the help card names, for the device in the player's hands: the keyboard's keys
// as its layout prints them, or the controller's buttons as its maker names and colours them,
// each read from the bindings, so a rebinding shows there too. The touch pad keeps its own words.
#pragma once

#include <string>
#include <vector>

#include "platform/overlay/element.h"
#include "race/input_bindings.h"
#include "ui/screens/device_names.h"

namespace ui {

// Words with the controls in them: a controller button as a bold run in its maker's colour.
using Prompt = std::vector<overlay::TextSpan>;

struct HelpControls {
  Prompt drive;  // after "Drive:"
  Prompt drift;  // the control held to drift
  Prompt item;   // how to use an item, "Press E"
};

struct DeviceInUse {
  bool pad = false;
  platform::PadFamily family = platform::PadFamily::other;
};

HelpControls helpControls(bool coarsePointer, const race::InputBindings& bindings, DeviceInUse device,
                          const KeyCapFn& keyCap);

// A controller control as a run of a prompt: bold in its button's colour where it has one.
overlay::TextSpan padRun(platform::PadFamily family, const std::string& control);
// A prompt's words without their colours.
std::string plainText(const Prompt& prompt);

}  // namespace ui
