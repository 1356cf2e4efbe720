// The player's keys and touch pad, turned into the ControlInput of the player's kart.
//
// Keys are tracked by name in a held set (letters without regard to case). Presses of the item
// and pause keys are reported back as actions for the game to carry out under its own rules.
// With a coarse (touch) pointer the kart drives by itself unless the pad's brake is held.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "race/control_input.h"

namespace race {

struct PadState {
  bool left = false;
  bool right = false;
  bool brake = false;
  bool drift = false;
};

enum class KeyAction { none, useItem, togglePause };

class PlayerControls {
 public:
  // Adds the key to the held set and says whether it is an item or pause key.
  KeyAction keyDown(std::string_view name);
  void keyUp(std::string_view name);
  // Drops every held key (the window lost focus) and releases the pad.
  void releaseAll();
  bool held(std::string_view name) const;

  // Touch-pad buttons by their names "left", "right", "brake", "drift"; unknown names do nothing.
  void setPad(std::string_view button, bool down);

  ControlInput readInput(const InputOverride& override) const;

  bool coarsePointer = false;
  PadState pad;

 private:
  bool anyHeld(std::initializer_list<std::string_view> names) const;
  std::vector<std::string> held_;
};

}  // namespace race
