// The help card's control names for the keyboard, each controller family and the touch pad.
#include "ui/screens/help_controls.h"

namespace ui {

namespace {

// The action's first binding, the only one the help names. It returns a reference, so the empty
// string for an unbound action is static and outlives the call.
const std::string& first(const race::InputBindings& b, race::Device d, race::Action a) {
  static const std::string kNone;
  const auto& list = b.of(d, a);
  return list.empty() ? kNone : list.front();
}

overlay::TextSpan words(std::string text) { return {std::move(text), 0, {}}; }

// The short wording fits only the default keys, so the whole keyboard table is compared with a
// freshly made set of bindings. Rebinding the item key alone therefore also switches the drive
// line to the spelled-out form.
HelpControls keyboard(const race::InputBindings& b, const KeyCapFn& cap) {
  const race::InputBindings defaults;
  auto key = [&](race::Action a) { return keyLabel(first(b, race::Device::keyboard, a), cap); };
  HelpControls h;
  if (b.table(race::Device::keyboard) == defaults.table(race::Device::keyboard)) {
    // The letter keys where W, A, S and D sit, as this keyboard prints them.
    h.drive = Prompt{
        words("arrows or " + keyLabel("w", cap) + keyLabel("a", cap) + keyLabel("s", cap) + keyLabel("d", cap) + ".")};
  } else {
    h.drive =
        Prompt{words(key(race::Action::accelerate) + " to accelerate, " + key(race::Action::brake) + " to brake, " +
                     key(race::Action::left) + " and " + key(race::Action::right) + " to steer.")};
  }
  h.drift = Prompt{words(key(race::Action::drift))};
  h.item = Prompt{words("Press " + key(race::Action::item))};
  return h;
}

// Accelerate, brake, drift and item come from the bindings; the triggers, the stick and the D-pad
// are named as fixed alternatives. Each button is its own run so that it keeps its colour among
// plain words.
HelpControls controller(const race::InputBindings& b, platform::PadFamily family) {
  auto button = [&](race::Action a) { return padRun(family, first(b, race::Device::pad, a)); };
  HelpControls h;
  h.drive = Prompt{button(race::Action::accelerate),
                   words(" or "),
                   padRun(family, "rt"),
                   words(" to accelerate, "),
                   button(race::Action::brake),
                   words(" or "),
                   padRun(family, "lt"),
                   words(" to brake, the left stick or the D-pad to steer.")};
  h.drift = Prompt{button(race::Action::drift)};
  h.item = Prompt{words("Press "), button(race::Action::item)};
  return h;
}

}  // namespace

// Bold goes with colour: Xbox "a" is a bold green "A", while "lb" has no colour and stays a plain
// "LB".
overlay::TextSpan padRun(platform::PadFamily family, const std::string& control) {
  PadLabel label = padLabel(family, control);
  if (label.colour.empty()) return words(std::move(label.text));
  return {std::move(label.text), 700, overlay::Color(label.colour)};
}

// Runs are joined with nothing between them, so the spaces must already be in the words, as in "
// or ".
std::string plainText(const Prompt& prompt) {
  std::string out;
  for (const overlay::TextSpan& run : prompt) out += run.text;
  return out;
}

// A pad in use wins over a coarse pointer, so a touch device with a controller shows the buttons.
// The touch wording reads no bindings, and `cap` matters only for the keyboard.
HelpControls helpControls(bool coarse, const race::InputBindings& b, DeviceInUse device, const KeyCapFn& cap) {
  if (device.pad) return controller(b, device.family);
  if (coarse)
    return {{words("your kart goes by itself. Hold ◀ ▶ to steer, BRAKE to slow down.")},
            {words("DRIFT")},
            {words("Tap the item button")}};
  return keyboard(b, cap);
}

}  // namespace ui
