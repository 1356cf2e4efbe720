// The console's `meta where`: the place to click an element, in the window's units, whatever the
// display's scale (device pixels per window unit) and the player's interface scale.
#include <cmath>
#include <ostream>
#include <sstream>

#include "meta/panel/panel_console.h"
#include "panel_rig.h"
#include "platform/console/command_table.h"

namespace meta::testing {
namespace {

struct Scales {
  double display;  // device pixels per window unit
  float player;    // the player's interface scale
};

void PrintTo(const Scales& s, std::ostream* os) { *os << "display " << s.display << ", interface " << s.player; }

class PanelConsoleWhere : public PanelRig, public ::testing::WithParamInterface<Scales> {};

TEST_P(PanelConsoleWhere, AnswersInWindowUnits) {
  const Scales c = GetParam();
  // As the game sets it: the layout in a window made smaller by the player's scale, drawn at
  // both scales.
  ui->setViewport(1280 / c.player, 720 / c.player, static_cast<float>(c.display) * c.player);
  devicePixelRatio = c.display;
  start();
  panel->open("shop");
  platform::CommandTable console;
  addPanelCommands(*panel, console);
  const std::string answer = console.execute("meta where Shop");
  const overlay::Element* shown = find("Shop");
  ASSERT_NE(shown, nullptr);
  int x = 0, y = 0;
  ASSERT_TRUE(std::istringstream(answer) >> x >> y) << answer;
  const overlay::Rect& b = shown->box();
  EXPECT_EQ(x, std::lround((b.x + b.w / 2) * c.player)) << answer;
  EXPECT_EQ(y, std::lround((b.y + b.h / 2) * c.player)) << answer;
}

INSTANTIATE_TEST_SUITE_P(DisplayAndInterface, PanelConsoleWhere,
                         ::testing::Values(Scales{1, 1}, Scales{1.5, 1}, Scales{2, 1}, Scales{1.5, 1.25f}));

}  // namespace
}  // namespace meta::testing
