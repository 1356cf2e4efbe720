// Held keys and buttons, the stick, the touch pad and the player's input.
#include "race/player_controls.h"

#include <algorithm>
#include <cmath>

namespace race {

namespace {

// Controls read in proportion rather than as buttons.
bool analogue(std::string_view control) {
  // These names never enter `padHeld_`; their amounts come from the values `padAxis` stores.
  return control == "stickleft" || control == "stickright" || control == "stickup" || control == "stickdown" ||
         control == "lt" || control == "rt";
}

// An empty optional equals neither action, so an unbound key or button falls through to `none`.
KeyAction actionOf(std::optional<Action> action) {
  if (action == Action::item) return KeyAction::useItem;
  if (action == Action::pause) return KeyAction::togglePause;
  return KeyAction::none;
}

template <typename T>
bool contains(const std::vector<std::string>& list, const T& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

KeyAction PlayerControls::keyDown(std::string_view name) {
  std::string key = normaliseKey(name);
  KeyAction action = actionOf(bindings.actionFor(Device::keyboard, key));
  // The camera key stands outside the bindings: a key bound to a control keeps that control.
  if (action == KeyAction::none && key == "c") action = KeyAction::switchCamera;
  // The key is moved away here, so this has to follow the lookups above. A repeated press adds no
  // second entry but still returns its action.
  if (!contains(held_, key)) held_.push_back(std::move(key));
  return action;
}

void PlayerControls::keyUp(std::string_view name) {
  const std::string key = normaliseKey(name);
  held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
}

// Unlike `keyDown`, this reports an action only on the change from released to pressed; a repeated
// press or a release gives `none`.
KeyAction PlayerControls::padControl(std::string_view control, bool down) {
  if (analogue(control)) return KeyAction::none;
  const std::string name(control);
  if (!down) {
    padHeld_.erase(std::remove(padHeld_.begin(), padHeld_.end(), name), padHeld_.end());
    return KeyAction::none;
  }
  if (contains(padHeld_, name)) return KeyAction::none;
  padHeld_.push_back(name);
  return actionOf(bindings.actionFor(Device::pad, name));
}

void PlayerControls::padAxis(std::string_view axis, float value) {
  // `std::clamp` would let a NaN through into steering and throttle. Infinities are also read as
  // centred or released rather than as full deflection.
  if (!std::isfinite(value)) value = 0.0f;
  if (axis == "leftx") stickX_ = std::clamp(value, -1.0f, 1.0f);
  if (axis == "lefty") stickY_ = std::clamp(value, -1.0f, 1.0f);
  if (axis == "lt") leftTrigger_ = std::clamp(value, 0.0f, 1.0f);
  if (axis == "rt") rightTrigger_ = std::clamp(value, 0.0f, 1.0f);
}

// Clears input state only; the bindings, stick tuning and driving modes stay.
void PlayerControls::releaseAll() {
  held_.clear();
  padHeld_.clear();
  stickX_ = stickY_ = leftTrigger_ = rightTrigger_ = 0.0f;
  pad = PadState{};
}

bool PlayerControls::held(std::string_view name) const { return contains(held_, normaliseKey(name)); }

void PlayerControls::setPad(std::string_view button, bool down) {
  if (button == "left") pad.left = down;
  if (button == "right") pad.right = down;
  if (button == "brake") pad.brake = down;
  if (button == "drift") pad.drift = down;
}

// A fixed key counts beside the bound ones. Bound names are compared as they stand with `held_`,
// which stores normalised names.
bool PlayerControls::keyHeld(Action action) const {
  const std::string_view fixed = InputBindings::fixed(Device::keyboard, action);
  if (!fixed.empty() && contains(held_, fixed)) return true;
  const auto& keys = bindings.of(Device::keyboard, action);
  return std::any_of(keys.begin(), keys.end(), [this](const std::string& k) { return contains(held_, k); });
}

float PlayerControls::controlAmount(std::string_view control, bool digitalOnly) const {
  if (!analogue(control)) return contains(padHeld_, control) ? 1.0f : 0.0f;
  // Leaves out the triggers as well as the stick, so a trigger bound to steering counts only in
  // the proportional reading.
  if (digitalOnly) return 0.0f;
  if (control == "rt") return triggerAmount(rightTrigger_);
  if (control == "lt") return triggerAmount(leftTrigger_);
  if (control == "stickleft" || control == "stickright") {
    const float steer = stickSteer(stickX_, stickY_, stick);
    // Left and right share one signed value, and the side it does not point to gets 0: a steer of
    // -0.4 gives `stickleft` 0.4 and `stickright` 0.
    return std::max(0.0f, control == "stickright" ? steer : -steer);
  }
  // Up and down on the stick through the same dead zone, as a button-like amount.
  const float along = stickSteer(stickY_, stickX_, stick);
  // Positive `lefty` counts as down.
  return std::max(0.0f, control == "stickdown" ? along : -along);
}

// The strongest bound control wins and amounts do not add up: a trigger at 0.3 with a held button
// gives 1. A held key settles it at once.
float PlayerControls::amount(Action action, bool digitalOnly) const {
  if (keyHeld(action)) return 1.0f;
  float most = 0.0f;
  for (const std::string& control : bindings.of(Device::pad, action))
    most = std::max(most, controlAmount(control, digitalOnly));
  return most;
}

ControlInput PlayerControls::readInput(const InputOverride& override) const {
  ControlInput in;
  in.brake = std::max(amount(Action::brake, false), pad.brake ? 1.0f : 0.0f);
  if (coarsePointer) {
    in.throttle = pad.brake ? 0.0f : 1.0f;
  } else if (autoAccelerate) {
    // Any brake amount above zero cuts the throttle completely, even a lightly pulled trigger.
    in.throttle = in.brake > 0.0f ? 0.0f : 1.0f;
  } else {
    in.throttle = amount(Action::accelerate, false);
  }
  // Keys, buttons and the touch pad steer whole; only when none of them is held does the stick.
  const float right = std::max(amount(Action::right, true), pad.right ? 1.0f : 0.0f);
  const float left = std::max(amount(Action::left, true), pad.left ? 1.0f : 0.0f);
  // Tests the two sides rather than their difference: with left and right both held the steer is 1
  // - 1 = 0, and the stick still stays out.
  if (right > 0.0f || left > 0.0f)
    in.steer = right - left;
  else
    in.steer = std::clamp(amount(Action::right, false) - amount(Action::left, false), -1.0f, 1.0f);
  // An analogue control bound to drift takes effect from half its amount; keys and buttons give 1
  // and pass at once.
  in.drift = amount(Action::drift, false) >= 0.5f || pad.drift;
  // Applied last, so the override acts on the finished input and nothing computed above can undo
  // it.
  override.applyTo(in);
  return in;
}

}  // namespace race
