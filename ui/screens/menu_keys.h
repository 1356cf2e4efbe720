// The menus without a mouse: while a card with buttons is up (the menus, the pause card, the
// results; never during the countdown or the race, when the screens are hidden), Tab and
// Shift+Tab and the arrow keys move a visible focus ring over its buttons, Enter (or Space)
// presses the focused one, and Escape goes back by the card's own "menu" action. On the pause
// card Escape stays the game's: it resumes the race. A gamepad reaches the same keys through
// PadKeys.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/overlay/focus_ring.h"

namespace overlay {
class ClickDispatcher;
class Stylesheet;
}  // namespace overlay

namespace ui {

class ScreenView;

class MenuKeys {
 public:
  MenuKeys(ScreenView& screens, overlay::ClickDispatcher& clicks);

  static void addStyles(overlay::Stylesheet& sheet) { overlay::FocusRing::addStyles(sheet); }

  // A key pressed or released. True when the menus took it (the game must not see it then).
  bool key(const std::string& name, bool down);
  // Every frame: a card rebuilt by a press (a stepper, a rebinding) wears the ring again once it
  // is laid out, without waiting for the next key.
  void frame();
  // A card with buttons is up and takes the keys.
  bool active();
  // The screens are hidden: a countdown or a race is running.
  bool racing() const;
  // A view shown over the cards (null while none is) takes the ring while it is open, as a card
  // does; Escape there is the view's own.
  void setViewAbove(std::function<overlay::Element*()> view) { above_ = std::move(view); }

  // The mouse or a finger was used: the ring hides until the next key.
  void pointerUsed() { ring_.hide(); }

  overlay::FocusRing& ring() { return ring_; }

 private:
  ScreenView& screens_;
  overlay::ClickDispatcher& clicks_;
  overlay::FocusRing ring_;
  std::function<overlay::Element*()> above_;
  int racesSeen_ = 0;
  bool ringPending_ = false;  // a card was shown since the ring was last drawn
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(
      true);  // for the screens' card hook  // the screens' hidden count when the ring last looked
  bool shift_ = false;
};

}  // namespace ui
