#include "host/player_input.h"

namespace host {

PlayerInput::PlayerInput(ui::ScreenView& screens, overlay::ClickDispatcher& clicks) : menus_(screens, clicks) {}

bool PlayerInput::key(const std::string& name, bool down) { return menus_.key(name, down); }

void PlayerInput::pad(const platform::PadEvent& e, const KeyFn& sendKey) {
  switch (e.kind) {
    case platform::PadEvent::Kind::Added: break;
    case platform::PadEvent::Kind::Removed:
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

std::string PlayerInput::describeFocus() {
  menus_.active();
  overlay::Element* e = menus_.ring().focused();
  if (!e) return "focus none";
  std::string out = "focus";
  for (const char* attr : {"data-act", "data-kart", "data-diff", "data-variant", "data-track", "data-lm"})
    if (e->hasAttr(attr)) out += std::string(" ") + attr + "=" + e->attr(attr);
  return out + " text=" + e->text();
}

}  // namespace host
