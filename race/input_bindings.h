// The one table from the player's devices to the driving and menu actions: keys by their
// position on the keyboard (named as on a US keyboard: "w" is the key left of "e" on every
// layout) and game-controller controls by their name. Remapping, the help texts and the options
// screen all read this table; the race reads only what it decides.
//
// Each action keeps at least one key and one control. Binding a key another action holds swaps
// the two, so nothing is ever left unbound. Escape and the pad's Start always pause a race and
// B/Start always navigate the menus, whatever is bound.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace race {

enum class Action { accelerate, brake, left, right, drift, item, pause };
inline constexpr std::size_t kActionCount = 7;
inline constexpr std::array<Action, kActionCount> kActions = {
    Action::accelerate, Action::brake, Action::left, Action::right, Action::drift, Action::item, Action::pause};

// "accelerate", "brake", ...; and back (nullopt for an unknown name).
std::string_view actionName(Action action);
std::optional<Action> actionNamed(std::string_view name);

enum class Device { keyboard, pad };

class InputBindings {
 public:
  static constexpr std::size_t kMaxPerAction = 4;
  using List = std::vector<std::string>;

  InputBindings();  // the defaults

  const List& of(Device device, Action action) const { return table(device)[index(action)]; }
  // The action the key or control is bound to (letters without regard to case).
  std::optional<Action> actionFor(Device device, std::string_view name) const;
  bool bound(Device device, Action action, std::string_view name) const;

  // Makes `name` the action's first binding in place of the one it had. Where another action
  // held it, that action gets the binding this one gave up in its place (a swap). False for a
  // name that cannot be bound (Escape, Tab, F11, the pad's Start and Back, an unknown control).
  bool bind(Device device, Action action, const std::string& name);
  void resetDevice(Device device);
  void reset();

  // Whether a key or control may be bound at all.
  static bool bindable(Device device, std::string_view name);
  // The binding an action always has, outside the table: Escape and the pad's Start pause.
  static std::string_view fixed(Device device, Action action);
  // The controls a game controller has, by name.
  static const std::vector<std::string_view>& padControls();

  // Replaces one device's table; false (nothing changed) unless every action has one to
  // kMaxPerAction bindable names (the pause action may have none beside its fixed one) and no
  // name is bound twice.
  bool assign(Device device, const std::array<List, kActionCount>& table);
  const std::array<List, kActionCount>& table(Device device) const {
    return device == Device::keyboard ? keys_ : pads_;
  }

  bool operator==(const InputBindings&) const = default;

 private:
  static std::size_t index(Action a) { return static_cast<std::size_t>(a); }
  std::array<List, kActionCount>& own(Device device) { return device == Device::keyboard ? keys_ : pads_; }

  std::array<List, kActionCount> keys_;
  std::array<List, kActionCount> pads_;
};

// Key names compare without regard to case for single letters; " " is "Space".
std::string normaliseKey(std::string_view name);

}  // namespace race
