/*
 * Sorts keyboard and pad input between the menus and the race, and remembers the device used last.
 * Pad controls can go two ways: to the race through the caller's callbacks, and as key names
 * through `sendKey`, which in the router leads back to `key`. The describe functions turn the
 * focus ring's state into text.
 */
#include "host/runtime/player_input.h"

#include <cmath>

namespace host {

PlayerInput::PlayerInput(ui::ScreenView& screens, overlay::ClickDispatcher& clicks) : menus_(screens, clicks) {}

bool PlayerInput::key(const std::string& name, bool down) {
  if (down) used(false, family_);
  return menus_.key(name, down);
}

void PlayerInput::used(bool pad, platform::PadFamily family) {
  // Pads of two families count as different devices; for the keyboard the family is ignored and
  // the last pad's is kept.
  if (pad == padLast_ && (!pad || family == family_)) return;
  padLast_ = pad;
  if (pad) family_ = family;
  if (onDeviceChange_) onDeviceChange_();
}

void PlayerInput::pad(const platform::PadEvent& e, const KeyFn& sendKey, const RacePad& race) {
  switch (e.kind) {
    case platform::PadEvent::Kind::Added: break;
    case platform::PadEvent::Kind::Removed:
      for (const ui::PadKeys::Key& k : pads_.releaseAll()) sendKey(k.name, k.down);
      // A stick held while the pad is unplugged would otherwise leave its last value standing in
      // the race.
      for (const char* axis : {"leftx", "lefty", "lt", "rt"}) race.axis(axis, 0.0f);
      if (menus_.racing()) {  // Escape pauses a race, as the pad's Start would have
        sendKey("Escape", true);
        sendKey("Escape", false);
      }
      break;
    case platform::PadEvent::Kind::Control: {
      if (e.down) used(true, e.family);
      // Taken once, before the race sees the control, so both routes below use the same answer
      // even if that control brings up a card.
      const bool menu = menus_.active();
      // Releases always reach the game, so nothing stays held across a card coming up.
      if (!menu || !e.down) race.control(e.control, e.down);
      for (const ui::PadKeys::Key& k : pads_.control(e.control, e.down, menu)) sendKey(k.name, k.down);
      break;
    }
    case platform::PadEvent::Kind::Axis: race.axis(e.control, e.value); break;
  }
}

namespace {

std::string actionsOf(const overlay::Element& e) {
  std::string out;
  for (const char* attr : {"data-act", "data-kart", "data-diff", "data-variant", "data-track", "data-lm", "data-tab",
                           "data-opt", "data-bind", "data-party", "data-arg"})
    if (e.hasAttr(attr)) out += std::string(" ") + attr + "=" + e.attr(attr);
  return out;
}

}  // namespace

std::string PlayerInput::describeFocus() {
  menus_.active();
  overlay::Element* e = menus_.ring().focused();
  if (!e) return "focus none";
  return "focus" + actionsOf(*e) + " text=" + e->text();
}

std::string PlayerInput::describeButtons(float scale) {
  menus_.active();
  std::string out;
  for (const overlay::Element* e : menus_.ring().focusable()) {
    const overlay::Rect& b = e->box();
    // The box's centre is scaled: x 100, width 40 and scale 1.5 give (100 + 20) * 1.5 = 180.
    out += (out.empty() ? "" : "; ") + std::to_string(std::lround((b.x + b.w / 2) * scale)) + " " +
           std::to_string(std::lround((b.y + b.h / 2) * scale)) + actionsOf(*e);
  }
  return out.empty() ? "buttons none" : out;
}

}  // namespace host
