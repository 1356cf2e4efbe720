/*
 * Translates pad controls into key presses and releases for the menus. Two maps carry the state
 * from press to release: which key each control pressed, and how many controls hold each key.
 */
#include "ui/screens/pad_keys.h"

#include <string_view>

namespace ui {

namespace {

struct Mapping {
  std::string_view control, key;
};

constexpr Mapping kMenu[] = {
    {"dpleft", "ArrowLeft"},
    {"stickleft", "ArrowLeft"},
    {"dpright", "ArrowRight"},
    {"stickright", "ArrowRight"},
    {"dpup", "ArrowUp"},
    {"stickup", "ArrowUp"},
    {"dpdown", "ArrowDown"},
    {"stickdown", "ArrowDown"},
    {"a", "Enter"},
    {"b", "Escape"},
    {"start", "Escape"},
};

template <std::size_t N>
std::string_view lookup(const Mapping (&table)[N], std::string_view control) {
  for (const Mapping& m : table)
    if (m.control == control) return m.key;
  // An empty result marks a control with no menu meaning, which control() ignores.
  return {};
}

}  // namespace

std::vector<PadKeys::Key> PadKeys::control(const std::string& control, bool down, bool menu) {
  std::vector<Key> out;
  if (down) {
    // A repeated press must not count as a second holder, or one release would leave the key stuck
    // down.
    if (pressed_.count(control)) return out;
    if (!menu) return out;  // a race reads the pad through the bindings
    const std::string_view key = lookup(kMenu, control);
    if (key.empty()) return out;
    pressed_[control] = std::string(key);
    // Only the first holder sends the press: with dpleft and then stickleft down, ArrowLeft goes
    // down once at count 1, and comes up only when both are released.
    if (holders_[std::string(key)]++ == 0) out.push_back({std::string(key), true});
    return out;
  }
  // The menu flag is not consulted on release, so a key pressed in a menu still comes up after the
  // menu has closed.
  const auto it = pressed_.find(control);
  if (it == pressed_.end()) return out;
  const std::string key = it->second;
  pressed_.erase(it);
  if (--holders_[key] == 0) {
    holders_.erase(key);
    out.push_back({key, false});
  }
  return out;
}

std::vector<PadKeys::Key> PadKeys::releaseAll() {
  std::vector<Key> out;
  for (const auto& [key, count] : holders_) out.push_back({key, false});
  pressed_.clear();
  holders_.clear();
  return out;
}

}  // namespace ui
