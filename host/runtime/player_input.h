// The player's keys and pads on their way to the game: a card with buttons takes the menu keys
// first (focus ring, Enter, Escape), and in the menus each pad control becomes the key that does
// the same thing, through the same path as the keyboard. In a race the pad's buttons and axes go
// to the game, which reads them through the bindings. A pad unplugged mid-race lets go of what
// it held and pauses the race, so the kart does not drive on alone. The device the player used
// last is remembered, for the help texts.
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
  // Where a race's pad controls and axes go (the game).
  struct RacePad {
    std::function<void(const std::string& control, bool down)> control;
    std::function<void(const std::string& axis, float value)> axis;
  };

  PlayerInput(ui::ScreenView& screens, overlay::ClickDispatcher& clicks);

  // A key from the keyboard (or a pad); true when the menus took it.
  bool key(const std::string& name, bool down);
  // A pad event; the keys it stands for go to `sendKey` (the whole key path, menus first).
  void pad(const platform::PadEvent& e, const KeyFn& sendKey, const RacePad& race);
  void pointerUsed() { menus_.pointerUsed(); }
  // For the debug console: "focus none", or the focused button's action and text.
  std::string describeFocus();
  // For the debug console: the buttons the focus ring moves over, each as "x y action" in window
  // pixels (`scale`: window pixels per overlay pixel), separated by "; "; "buttons none" without.
  std::string describeButtons(float scale);

  ui::MenuKeys& menus() { return menus_; }

  // The device the player used last: a keyboard, or a controller of that family.
  bool padLast() const { return padLast_; }
  platform::PadFamily padFamily() const { return family_; }
  // Runs when the device used last changes (to rebuild what shows its controls).
  void onDeviceChange(std::function<void()> fn) { onDeviceChange_ = std::move(fn); }

 private:
  void used(bool pad, platform::PadFamily family);

  bool padLast_ = false;
  platform::PadFamily family_ = platform::PadFamily::other;
  std::function<void()> onDeviceChange_;
  ui::MenuKeys menus_;
  ui::PadKeys pads_;
};

}  // namespace host
