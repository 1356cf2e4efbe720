#include "ui/screens/help_controls.h"

namespace ui {

namespace {

const std::string& first(const race::InputBindings& b, race::Device d, race::Action a) {
  static const std::string kNone;
  const auto& list = b.of(d, a);
  return list.empty() ? kNone : list.front();
}

HelpControls keyboard(const race::InputBindings& b, const KeyCapFn& cap) {
  const race::InputBindings defaults;
  auto key = [&](race::Action a) { return keyLabel(first(b, race::Device::keyboard, a), cap); };
  HelpControls h;
  if (b.table(race::Device::keyboard) == defaults.table(race::Device::keyboard)) {
    // The letter keys where W, A, S and D sit, as this keyboard prints them.
    h.drive = "arrows or " + keyLabel("w", cap) + keyLabel("a", cap) + keyLabel("s", cap) + keyLabel("d", cap) + ".";
  } else {
    h.drive = key(race::Action::accelerate) + " to accelerate, " + key(race::Action::brake) + " to brake, " +
              key(race::Action::left) + " and " + key(race::Action::right) + " to steer.";
  }
  h.drift = key(race::Action::drift);
  h.item = "Press " + key(race::Action::item);
  return h;
}

HelpControls controller(const race::InputBindings& b, platform::PadFamily family) {
  auto button = [&](race::Action a) { return padLabel(family, first(b, race::Device::pad, a)).text; };
  HelpControls h;
  h.drive = button(race::Action::accelerate) + " or " + padLabel(family, "rt").text + " to accelerate, " +
            button(race::Action::brake) + " or " + padLabel(family, "lt").text +
            " to brake, the left stick or the D-pad to steer.";
  h.drift = button(race::Action::drift);
  h.item = "Press " + button(race::Action::item);
  return h;
}

}  // namespace

HelpControls helpControls(bool coarse, const race::InputBindings& b, DeviceInUse device, const KeyCapFn& cap) {
  if (device.pad) return controller(b, device.family);
  if (coarse)
    return {"your kart goes by itself. Hold ◀ ▶ to steer, BRAKE to slow down.", "DRIFT", "Tap the item button"};
  return keyboard(b, cap);
}

}  // namespace ui
