// The window's input on its way through the running game, in one order: the open player-layer
// panel (and its key field) takes keys first, so Escape closes the panel before it can pause the
// race; then a focused text field takes its editing keys; a binding waiting in the options takes
// the next key or button; the menus take their keys (focus ring, Enter, Escape); and what is
// left reaches the race, unless the panel is open over it. Pointers go to the screens in the
// interface's own pixels, the wheel scrolls what lies under the pointer, and losing the focus or
// the view lets go of everything held.
#pragma once

#include <string>

#include "host/runtime/player_input.h"
#include "meta/panel/meta_panel.h"
#include "platform/app/app.h"
#include "platform/overlay/overlay.h"
#include "race/game.h"
#include "ui/screens/presentation.h"

namespace host {

// What the router hands input to; all of it outlives the router.
struct InputTargets {
  meta::MetaPanel& panel;
  overlay::Overlay& overlay;
  ui::Presentation& presentation;
  PlayerInput& input;
  race::Game& game;
  // The player's interface scale (window units per interface pixel), kept by the runtime.
  const float& uiScale;
};

class InputRouter {
 public:
  explicit InputRouter(InputTargets targets) : t_(targets) {}

  void key(const std::string& name, bool down, bool repeat);
  void text(const std::string& utf8);
  void pointer(const platform::PointerEvent& e);
  // The mouse wheel scrolls what lies under the pointer (the meta panel).
  void wheel(float dx, float dy);
  // A game controller's control, or its plugging in or out.
  void pad(const platform::PadEvent& e);
  // The window lost the keyboard focus (a race pauses) or got it back.
  void focus(bool focused);
  void visibility(bool visible);

 private:
  InputTargets t_;
  float pointerX_ = 0, pointerY_ = 0;  // where the mouse is, in interface pixels
};

}  // namespace host
