/*
 * Turns keyboard and pad input into named keys and reports the menu focus as text. Keyboard keys
 * go straight to the menus, while pad events are first translated and then leave through the
 * caller's callback. The describe functions read the same focus ring that the menus move.
 */
#include "host/player_input.h"

#include <cmath>

namespace host {

PlayerInput::PlayerInput(ui::ScreenView& screens, overlay::ClickDispatcher& clicks) : menus_(screens, clicks) {}

bool PlayerInput::key(const std::string& name, bool down) { return menus_.key(name, down); }

void PlayerInput::pad(const platform::PadEvent& e, const KeyFn& sendKey) {
  switch (e.kind) {
    case platform::PadEvent::Kind::Added: break;
    case platform::PadEvent::Kind::Removed:
      // Held keys are let go before Escape is sent, since an unplugged pad can't report its own
      // releases.
      for (const ui::PadKeys::Key& k : pads_.releaseAll()) sendKey(k.name, k.down);
      if (menus_.racing()) {  // Escape pauses a race, as the pad's Start would have
        sendKey("Escape", true);
        sendKey("Escape", false);
      }
      break;
    case platform::PadEvent::Kind::Control:
      for (const ui::PadKeys::Key& k : pads_.control(e.control, e.down, menus_.active())) sendKey(k.name, k.down);
      break;
  }
}

namespace {

std::string actionsOf(const overlay::Element& e) {
  std::string out;
  for (const char* attr : {"data-act", "data-kart", "data-diff", "data-variant", "data-track", "data-lm", "data-arg"})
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
    // Gives the button's centre, scaled and then rounded: x 100, width 50 and scale 2 give (100 +
    // 25) * 2 = 250.
    out += (out.empty() ? "" : "; ") + std::to_string(std::lround((b.x + b.w / 2) * scale)) + " " +
           std::to_string(std::lround((b.y + b.h / 2) * scale)) + actionsOf(*e);
  }
  return out.empty() ? "buttons none" : out;
}

}  // namespace host
