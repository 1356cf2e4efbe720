// Held keys, the touch pad and the player's input.
#include "race/player_controls.h"

#include <algorithm>
#include <cctype>

namespace race {

namespace {

// Single letters are matched without regard to case; named keys as given.
std::string normalise(std::string_view name) {
  std::string key(name);
  // The cast to unsigned char matters: `tolower` is undefined for negative values other than EOF,
  // which a plain char can hold.
  if (key.size() == 1) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  if (key == " ") key = "Space";
  return key;
}

}  // namespace

// A key that is already held is not added again, so a repeated press leaves one entry for `keyUp`
// to remove. The action is returned on each call, repeats included.
KeyAction PlayerControls::keyDown(std::string_view name) {
  const std::string key = normalise(name);
  if (!held(key)) held_.push_back(key);
  if (key == "e" || key == "Enter" || key == "Control") return KeyAction::useItem;
  if (key == "Escape" || key == "p") return KeyAction::togglePause;
  return KeyAction::none;
}

void PlayerControls::keyUp(std::string_view name) {
  // Normalised as in `keyDown`, so a "W" pressed with Shift is still released by a later "w".
  const std::string key = normalise(name);
  held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
}

void PlayerControls::releaseAll() {
  held_.clear();
  pad = PadState{};
}

bool PlayerControls::held(std::string_view name) const {
  const std::string key = normalise(name);
  return std::find(held_.begin(), held_.end(), key) != held_.end();
}

bool PlayerControls::anyHeld(std::initializer_list<std::string_view> names) const {
  return std::any_of(names.begin(), names.end(), [this](std::string_view n) { return held(n); });
}

void PlayerControls::setPad(std::string_view button, bool down) {
  if (button == "left") pad.left = down;
  if (button == "right") pad.right = down;
  if (button == "brake") pad.brake = down;
  if (button == "drift") pad.drift = down;
}

ControlInput PlayerControls::readInput(const InputOverride& override) const {
  ControlInput in;
  // In touch mode the throttle depends on the pad's brake alone; the arrow and letter keys still
  // brake and steer.
  if (coarsePointer) {
    in.throttle = pad.brake ? 0.0f : 1.0f;
  } else {
    in.throttle = anyHeld({"ArrowUp", "w"}) ? 1.0f : 0.0f;
  }
  in.brake = (anyHeld({"ArrowDown", "s"}) || pad.brake) ? 1.0f : 0.0f;
  const float right = (anyHeld({"ArrowRight", "d"}) || pad.right) ? 1.0f : 0.0f;
  const float left = (anyHeld({"ArrowLeft", "a"}) || pad.left) ? 1.0f : 0.0f;
  // Opposite directions held together cancel out: 1 - 1 gives 0.
  in.steer = right - left;
  in.drift = anyHeld({"Space", "Shift"}) || pad.drift;
  // Applied last, so the override acts on the finished input and nothing read from keys or pad
  // overwrites it.
  override.applyTo(in);
  return in;
}

}  // namespace race
