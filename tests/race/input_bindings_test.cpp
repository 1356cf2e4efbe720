// The bindings table: defaults as the keys have always been, swaps on conflict that never leave
// an action unbound, keys the game keeps for itself, and the checks on a stored table.
#include "race/input_bindings.h"

#include <gtest/gtest.h>

#include <set>

namespace race {
namespace {

// Every action has something and nothing is bound twice.
void expectSound(const InputBindings& b) {
  for (Device d : {Device::keyboard, Device::pad}) {
    std::set<std::string> seen;
    for (Action a : kActions) {
      const auto& list = b.of(d, a);
      EXPECT_TRUE(!list.empty() || !InputBindings::fixed(d, a).empty()) << actionName(a) << " unbound";
      for (const std::string& n : list) EXPECT_TRUE(seen.insert(n).second) << n << " bound twice";
    }
  }
}

TEST(InputBindings, DefaultsAreTheClassicKeysAndPad) {
  const InputBindings b;
  struct Case {
    Device device;
    const char* name;
    std::optional<Action> action;
  };
  const Case cases[] = {
      {Device::keyboard, "ArrowUp", Action::accelerate},
      {Device::keyboard, "W", Action::accelerate},
      {Device::keyboard, "s", Action::brake},
      {Device::keyboard, "a", Action::left},
      {Device::keyboard, "ArrowRight", Action::right},
      {Device::keyboard, " ", Action::drift},
      {Device::keyboard, "Shift", Action::drift},
      {Device::keyboard, "Control", Action::item},
      {Device::keyboard, "Enter", Action::item},
      {Device::keyboard, "Escape", Action::pause},
      {Device::keyboard, "P", Action::pause},
      {Device::keyboard, "q", std::nullopt},
      {Device::pad, "a", Action::accelerate},
      {Device::pad, "rt", Action::accelerate},
      {Device::pad, "lt", Action::brake},
      {Device::pad, "stickleft", Action::left},
      {Device::pad, "dpright", Action::right},
      {Device::pad, "rb", Action::drift},
      {Device::pad, "y", Action::item},
      {Device::pad, "start", Action::pause},
      {Device::pad, "back", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(b.actionFor(c.device, c.name), c.action) << c.name;
  expectSound(b);
}

TEST(InputBindings, BindingSwapsWithTheActionThatHeldTheKey) {
  InputBindings b;
  // "d" (right) onto accelerate: accelerate's first key, ArrowUp, goes to right in its place.
  ASSERT_TRUE(b.bind(Device::keyboard, Action::accelerate, "D"));
  EXPECT_EQ(b.of(Device::keyboard, Action::accelerate), (InputBindings::List{"d", "w"}));
  EXPECT_EQ(b.of(Device::keyboard, Action::right), (InputBindings::List{"ArrowRight", "ArrowUp"}));
  // A free key replaces the first binding, which is then free.
  ASSERT_TRUE(b.bind(Device::keyboard, Action::item, "f"));
  EXPECT_EQ(b.of(Device::keyboard, Action::item), (InputBindings::List{"f", "Enter", "Control"}));
  EXPECT_FALSE(b.actionFor(Device::keyboard, "e"));
  // An action's own second key becomes its first.
  ASSERT_TRUE(b.bind(Device::keyboard, Action::brake, "s"));
  EXPECT_EQ(b.of(Device::keyboard, Action::brake), (InputBindings::List{"s", "ArrowDown"}));
  // The pad's pause, which has only Start, takes a button from an action that has another.
  ASSERT_TRUE(b.bind(Device::pad, Action::pause, "y"));
  EXPECT_EQ(b.of(Device::pad, Action::item), (InputBindings::List{"x"}));
  EXPECT_EQ(b.actionFor(Device::pad, "start"), Action::pause);
  expectSound(b);

  b.resetDevice(Device::keyboard);
  EXPECT_EQ(b.table(Device::keyboard), InputBindings().table(Device::keyboard));
  EXPECT_NE(b.table(Device::pad), InputBindings().table(Device::pad));
  b.reset();
  EXPECT_EQ(b, InputBindings());
}

TEST(InputBindings, TheGamesOwnKeysCannotBeTaken) {
  InputBindings b;
  for (const char* key : {"Escape", "Tab", "F11", "", "a b"}) EXPECT_FALSE(b.bind(Device::keyboard, Action::left, key));
  for (const char* control : {"start", "back", "nonsense"}) EXPECT_FALSE(b.bind(Device::pad, Action::left, control));
  EXPECT_EQ(b, InputBindings());
}

TEST(InputBindings, AStoredTableIsTakenWholeOrNotAtAll) {
  using Table = std::array<InputBindings::List, kActionCount>;
  const Table good = {{{"i"}, {"k"}, {"j"}, {"l"}, {"Space"}, {"u"}, {"o"}}};
  struct Case {
    const char* why;
    Table table;
    bool taken;
  };
  Table empty = good, twice = good, reserved = good, upper = good, tooMany = good, noPause = good;
  empty[2].clear();
  twice[3] = {"j"};
  reserved[0] = {"Escape"};
  upper[0] = {"I"};
  tooMany[0] = {"i", "1", "2", "3", "4"};
  noPause[6].clear();
  const Case cases[] = {{"good", good, true},
                        {"an action without a key", empty, false},
                        {"a key twice", twice, false},
                        {"a reserved key", reserved, false},
                        {"not normalised", upper, false},
                        {"too many", tooMany, false},
                        {"pause has Escape", noPause, true}};
  for (const Case& c : cases) {
    InputBindings b;
    EXPECT_EQ(b.assign(Device::keyboard, c.table), c.taken) << c.why;
    EXPECT_EQ(b.table(Device::keyboard), c.taken ? c.table : InputBindings().table(Device::keyboard)) << c.why;
  }
}

}  // namespace
}  // namespace race
