// The player's keys, game controller and touch pad, turned into the ControlInput of the
// player's kart.
//
// Keys are tracked by name in a held set (letters without regard to case), controller buttons
// by control name, and the controller's stick and triggers by how far they are pushed. What each
// drives comes from the bindings. Keys, the d-pad and the touch pad steer exactly -1, 0 or 1;
// the stick steers in proportion through its dead zone and response curve, and while a key or
// button steers, the stick is not read. Presses of the item and pause controls are reported
// back as actions for the game to carry out under its own rules. With a coarse (touch) pointer,
// or with auto-accelerate, the kart drives by itself unless a brake is held.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "race/control_input.h"
#include "race/input_bindings.h"
#include "race/stick_response.h"

namespace race {

struct PadState {
  bool left = false;
  bool right = false;
  bool brake = false;
  bool drift = false;
};

enum class KeyAction { none, useItem, togglePause, switchCamera };

class PlayerControls {
 public:
  // Adds the key to the held set and says whether it is an item or pause key.
  KeyAction keyDown(std::string_view name);
  void keyUp(std::string_view name);
  // A game-controller button ("a", "dpleft", ...) pressed or released; the stick's and
  // triggers' own control names are left to `padAxis`.
  KeyAction padControl(std::string_view control, bool down);
  // A controller axis: "leftx", "lefty" (-1 .. 1) or "lt", "rt" (0 .. 1); others do nothing.
  void padAxis(std::string_view axis, float value);
  // Drops every held key and button (the window lost focus) and releases the pads.
  void releaseAll();
  bool held(std::string_view name) const;

  // Touch-pad buttons by their names "left", "right", "brake", "drift"; unknown names do nothing.
  void setPad(std::string_view button, bool down);

  ControlInput readInput(const InputOverride& override) const;

  bool coarsePointer = false;
  bool autoAccelerate = false;
  PadState pad;
  InputBindings bindings;
  StickTuning stick;

 private:
  // How far an action is asked for, 0 .. 1; `digitalOnly` leaves out the stick.
  float amount(Action action, bool digitalOnly) const;
  float controlAmount(std::string_view control, bool digitalOnly) const;
  bool keyHeld(Action action) const;

  std::vector<std::string> held_;
  std::vector<std::string> padHeld_;
  float stickX_ = 0.0f, stickY_ = 0.0f, leftTrigger_ = 0.0f, rightTrigger_ = 0.0f;
};

}  // namespace race
