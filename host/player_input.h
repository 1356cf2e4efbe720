// The player's keys and pads on their way to the game: a card with buttons takes the menu keys
// first (focus ring, Enter, Escape), and each pad control becomes the key that does the same
// thing, through the same path as the keyboard. A pad unplugged mid-race lets go of what it
// held and pauses the race, so the kart does not drive on alone.
#pragma once

#include <functional>
#include <string>

#include "platform/app/gamepad.h"
#include "ui/screens/menu_keys.h"
#include "ui/screens/pad_keys.h"

namespace host {

class PlayerInput {
 public:
  using KeyFn = std::function<void(const std::string& name, bool down)>;

  PlayerInput(ui::ScreenView& screens, overlay::ClickDispatcher& clicks);

  // A key from the keyboard (or a pad); true when the menus took it.
  bool key(const std::string& name, bool down);
  // A pad event; the keys it stands for go to `sendKey` (the whole key path, menus first).
  void pad(const platform::PadEvent& e, const KeyFn& sendKey);
  void pointerUsed() { menus_.pointerUsed(); }
  // For the debug console: "focus none", or the focused button's action and text.
  std::string describeFocus();
  // For the debug console: the buttons the focus ring moves over, each as "x y action" in window
  // pixels (`scale`: window pixels per overlay pixel), separated by "; "; "buttons none" without.
  std::string describeButtons(float scale);

  ui::MenuKeys& menus() { return menus_; }

 private:
  ui::MenuKeys menus_;
  ui::PadKeys pads_;
};

}  // namespace host
