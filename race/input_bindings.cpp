// The default bindings, binding with swaps, and the checks a stored table must pass.
#include "race/input_bindings.h"

#include <algorithm>
#include <cctype>

namespace race {

namespace {

// Maps named keys and pad controls to game actions, with one table per device whose rows are
// indexed by action. Lookups and changes first bring a keyboard name to one spelling with
// `normaliseKey`, so the tables hold only that spelling and plain comparison is enough. `bind`
// changes one action and settles a clash with the action holding the name, while `assign` replaces
// a device's whole table after checking all of it. Pause also has a fixed name on each device that
// is not stored in the tables. The rows here, in the default tables and in `kActions` must keep
// the same order, since names and bindings are found by position.
constexpr std::array<std::string_view, kActionCount> kNames = {"accelerate", "brake", "left", "right",
                                                               "drift",      "item",  "pause"};

using Table = std::array<InputBindings::List, kActionCount>;

Table defaultKeys() {
  return {{{"ArrowUp", "w"},
           {"ArrowDown", "s"},
           {"ArrowLeft", "a"},
           {"ArrowRight", "d"},
           {"Space", "Shift"},
           {"e", "Enter", "Control"},
           {"p"}}};
}

// The stick and the triggers are read in proportion; every other control is a button.
Table defaultPads() {
  // Pause has no row entry of its own here, because `fixed` already gives it "start".
  return {{{"a", "rt", "dpup"},
           {"b", "lt", "dpdown"},
           {"stickleft", "dpleft"},
           {"stickright", "dpright"},
           {"lb", "rb"},
           {"x", "y"},
           {}}};
}

// Keys that stay the game's own: Escape cancels a capture and always pauses, Tab moves the
// focus ring, F11 switches fullscreen.
constexpr std::string_view kReservedKeys[] = {"Escape", "Tab", "F11"};
// The pad's Start always pauses and Back cancels a capture.
constexpr std::string_view kReservedControls[] = {"start", "back"};

template <std::size_t N>
bool among(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

std::string_view actionName(Action action) { return kNames[static_cast<std::size_t>(action)]; }

std::optional<Action> actionNamed(std::string_view name) {
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (kNames[i] == name) return kActions[i];
  return std::nullopt;
}

// Only one-character names change: "W" becomes "w" and " " becomes "Space", while "Enter" keeps
// its capitals.
std::string normaliseKey(std::string_view name) {
  std::string key(name);
  // The cast matters because `std::tolower` is undefined for a negative `char` other than EOF.
  if (key.size() == 1) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  if (key == " ") key = "Space";
  return key;
}

InputBindings::InputBindings() { reset(); }

void InputBindings::reset() {
  keys_ = defaultKeys();
  pads_ = defaultPads();
}

void InputBindings::resetDevice(Device device) {
  own(device) = device == Device::keyboard ? defaultKeys() : defaultPads();
}

const std::vector<std::string_view>& InputBindings::padControls() {
  static const std::vector<std::string_view> kControls = {
      "a",  "b",    "x",      "y",      "back",    "start",     "lb",         "rb",      "lt",
      "rt", "dpup", "dpdown", "dpleft", "dpright", "stickleft", "stickright", "stickup", "stickdown"};
  return kControls;
}

// Judges the name as given, so callers normalise first: a raw " " is refused, but "Space" passes.
bool InputBindings::bindable(Device device, std::string_view name) {
  if (device == Device::pad) {
    const auto& controls = padControls();
    return std::find(controls.begin(), controls.end(), name) != controls.end() && !among(kReservedControls, name);
  }
  if (name.empty() || name.size() > 24 || among(kReservedKeys, name)) return false;
  // Bytes outside ASCII fail whether `char` is signed (negative) or unsigned (above 127).
  return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 127; });
}

std::string_view InputBindings::fixed(Device device, Action action) {
  if (action != Action::pause) return {};
  return device == Device::keyboard ? "Escape" : "start";
}

std::optional<Action> InputBindings::actionFor(Device device, std::string_view name) const {
  const std::string key = device == Device::keyboard ? normaliseKey(name) : std::string(name);
  // Checked ahead of the table, so no stored binding can take the fixed name from pause.
  if (key == fixed(device, Action::pause)) return Action::pause;
  const Table& t = table(device);
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (std::find(t[i].begin(), t[i].end(), key) != t[i].end()) return kActions[i];
  return std::nullopt;
}

bool InputBindings::bound(Device device, Action action, std::string_view name) const {
  // `fixed` is empty for actions other than pause, so without the empty check an empty name would
  // count as bound to them.
  if (!name.empty() && name == fixed(device, action)) return true;
  const List& list = of(device, action);
  if (device == Device::pad) return std::find(list.begin(), list.end(), name) != list.end();
  const std::string key = normaliseKey(name);
  return std::find(list.begin(), list.end(), key) != list.end();
}

bool InputBindings::bind(Device device, Action action, const std::string& name) {
  const std::string key = device == Device::keyboard ? normaliseKey(name) : name;
  if (!bindable(device, key)) return false;
  Table& t = own(device);
  List& mine = t[index(action)];
  if (mine.empty()) {
    // Only the pad's pause may have nothing of its own (Start always pauses): give it the key.
    if (const auto holder = actionFor(device, key); holder && fixed(device, *holder) != key) {
      List& theirs = t[index(*holder)];
      // Refused before either list is touched, so a failed bind changes nothing.
      if (theirs.size() < 2) return false;  // it would be left with nothing
      theirs.erase(std::find(theirs.begin(), theirs.end(), key));
    }
    mine.push_back(key);
    return true;
  }
  const auto already = std::find(mine.begin(), mine.end(), key);
  if (already != mine.end()) {
    std::iter_swap(mine.begin(), already);  // its own second binding becomes the first
    return true;
  }
  const std::string given = mine.front();
  // The holder is another action, since this one's own list was searched above. From the defaults,
  // binding "s" to accelerate gives accelerate {"s", "w"} and brake {"ArrowDown", "ArrowUp"}.
  if (const auto holder = actionFor(device, key)) {
    // A swap: the other action takes the binding this one gives up.
    List& theirs = t[index(*holder)];
    const auto at = std::find(theirs.begin(), theirs.end(), key);
    // If the other action already has the given name, the taken one is just erased; that avoids a
    // repeat and still leaves it a binding.
    if (std::find(theirs.begin(), theirs.end(), given) == theirs.end())
      *at = given;
    else
      theirs.erase(at);
  }
  // Only the first binding is replaced; a second one stays.
  mine.front() = key;
  return true;
}

bool InputBindings::assign(Device device, const Table& candidate) {
  // Shared by all rows, so a name may occur just once in the whole table, whether within one
  // action or across two.
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const List& list = candidate[i];
    // True for pause on either device, as its fixed name still reaches it.
    const bool mayBeEmpty = !fixed(device, kActions[i]).empty();
    if ((list.empty() && !mayBeEmpty) || list.size() > kMaxPerAction) return false;
    for (const std::string& name : list) {
      const std::string key = device == Device::keyboard ? normaliseKey(name) : name;
      // A name not already in normal form, such as "W", is refused rather than corrected, because
      // lookups search for "w" and would miss it.
      if (!bindable(device, key) || key != name) return false;
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) return false;
      seen.push_back(key);
    }
  }
  // Reached only when every row has passed, so a refused table leaves the current bindings as they
  // were.
  own(device) = candidate;
  return true;
}

}  // namespace race
