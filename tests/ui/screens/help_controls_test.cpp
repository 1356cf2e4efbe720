// The help card's controls for the device in hand: the keyboard as its layout prints the keys,
// each controller family by its own button names and colours, a rebinding shown, the touch
// pad's words.
#include "ui/screens/help_controls.h"

#include <gtest/gtest.h>

#include <map>

#include "ui/screens/menu_cards.h"

namespace ui {
namespace {

TEST(HelpControls, NameTheDeviceInTheHand) {
  const race::InputBindings defaults;
  race::InputBindings rebound;
  rebound.bind(race::Device::keyboard, race::Action::item, "q");
  rebound.bind(race::Device::pad, race::Action::drift, "y");
  // A French keyboard prints Z, Q, S, D where a US one prints W, A, S, D.
  const KeyCapFn french = [](const std::string& name) -> std::string {
    return name == "w" ? "Z" : name == "a" ? "Q" : name == "q" ? "A" : std::string(1, static_cast<char>(name[0] - 32));
  };
  using platform::PadFamily;
  struct Case {
    const char* what;
    bool coarse;
    const race::InputBindings& bindings;
    DeviceInUse device;
    KeyCapFn cap;
    struct {
      std::string drive, drift, item;
    } expected;
  };
  const Case cases[] = {
      {"keyboard", false, defaults, {}, {}, {"arrows or WASD.", "Space", "Press E"}},
      {"French keyboard", false, defaults, {}, french, {"arrows or ZQSD.", "Space", "Press E"}},
      {"rebound keyboard",
       false,
       rebound,
       {},
       french,
       {"↑ to accelerate, ↓ to brake, ← and → to steer.", "Space", "Press A"}},
      {"Xbox",
       false,
       defaults,
       {true, PadFamily::xbox},
       {},
       {"A or RT to accelerate, B or LT to brake, the left stick or the D-pad to steer.", "LB", "Press X"}},
      {"PlayStation",
       false,
       defaults,
       {true, PadFamily::playstation},
       {},
       {"✕ or R2 to accelerate, ○ or L2 to brake, the left stick or the D-pad to steer.", "L1", "Press □"}},
      {"Nintendo",
       false,
       rebound,
       {true, PadFamily::nintendo},
       {},
       {"B or ZR to accelerate, A or ZL to brake, the left stick or the D-pad to steer.", "X", "Press Y"}},
      {"touch",
       true,
       defaults,
       {},
       {},
       {"your kart goes by itself. Hold ◀ ▶ to steer, BRAKE to slow down.", "DRIFT", "Tap the item button"}},
  };
  for (const Case& c : cases) {
    const HelpControls h = helpControls(c.coarse, c.bindings, c.device, c.cap);
    EXPECT_EQ(plainText(h.drive), c.expected.drive) << c.what;
    EXPECT_EQ(plainText(h.drift), c.expected.drift) << c.what;
    EXPECT_EQ(plainText(h.item), c.expected.item) << c.what;
  }
}

// Every coloured run of the card's text, by its words.
void colouredRuns(const overlay::Element& e, std::map<std::string, overlay::Color>& into) {
  for (const overlay::TextSpan& run : e.spans())
    if (run.color.visible()) into[run.text] = run.color;
  for (const auto& child : e.children()) colouredRuns(*child, into);
}

TEST(HelpControls, TheCardShowsEachMakersButtonColours) {
  using platform::PadFamily;
  race::InputBindings rebound;
  rebound.bind(race::Device::pad, race::Action::drift, "y");
  struct Case {
    const char* what;
    DeviceInUse device;
    const race::InputBindings& bindings;
    std::map<std::string, overlay::Color> expected;
  };
  const race::InputBindings defaults;
  const Case cases[] = {
      {"keyboard", {}, defaults, {}},
      {"Xbox", {true, PadFamily::xbox}, defaults, {{"A", "#5cb85c"}, {"B", "#e5534b"}, {"X", "#3d8fe0"}}},
      {"Xbox, drift on Y",
       {true, PadFamily::xbox},
       rebound,
       {{"A", "#5cb85c"}, {"B", "#e5534b"}, {"X", "#3d8fe0"}, {"Y", "#f0c419"}}},
      {"PlayStation",
       {true, PadFamily::playstation},
       rebound,
       {{"✕", "#7fa7e8"}, {"○", "#ec6a6a"}, {"□", "#e78ad1"}, {"△", "#4fd1a5"}}},
      // Nintendo's buttons carry no colours of their own, only their letters where they sit.
      {"Nintendo", {true, PadFamily::nintendo}, rebound, {}},
      {"an unknown controller", {true, PadFamily::other}, defaults, {}},
  };
  for (const Case& c : cases) {
    const auto card = helpCard(helpControls(false, c.bindings, c.device, {}));
    std::map<std::string, overlay::Color> runs;
    colouredRuns(*card, runs);
    EXPECT_EQ(runs, c.expected) << c.what;
  }
}

}  // namespace
}  // namespace ui
