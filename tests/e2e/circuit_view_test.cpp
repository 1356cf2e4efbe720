// Each circuit as the window shows it, with the interface layer off and the camera pinned behind
// the start line: the top of the view is the sky's top colour, the ground far off melts into the
// fog colour (the sky's bottom colour), and the road just ahead of the camera has the colour its
// lights and the tone curve give it. The night circuit's sky is dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "support/game_process.h"
#include "support/x11_probe.h"
#include "view_checks.h"

using namespace std::chrono_literals;

namespace {

struct Circuit {
  int index;
  const char* name;
  const char* skyTop;
  const char* skyBottom;  // also the fog colour
  double fogFar;
  const char* road;
  e2e::CircuitLight light;
  double eyeX, eyeZ;  // on the centre line 20 m before the start line
  bool night;
};

constexpr Circuit kCircuits[] = {
    {0, "Sunny Circuit", "#6fc3ff", "#d9f1ff", 620, "#4a4d55", {"#dff1ff", 1.15, "#fff3dc", 2.4}, -19.9, 1.28, false},
    {1, "Sunset Speedway", "#ff8a5c", "#ffd9a0", 560, "#4a4d55", {"#ffd2b0", 1.0, "#ffb070", 2.2}, -19.7, -3.31, false},
    {2, "Night Ring", "#0b1030", "#3a3f7a", 420, "#3a3d48", {"#6a7cff", 0.75, "#a8c0ff", 1.2}, -18.35, -7.33, true},
};

constexpr int kWidth = 1100;
constexpr int kHeight = 800;
constexpr double kHalfFovTan = 0.6008606;  // tan(31°): the vertical field of view is 62°
// The ground is a 1600 m square centred on the origin, so looking along +x from near the start
// it ends about 820 m away; beyond that the screen-fixed sky shows.
constexpr double kGroundEdge = 815.0;
constexpr double kHighEye = 60.0;

// Screen row of ground at horizontal distance d, for an eye at `height` looking level.
int rowOfGround(double height, double d) {
  return static_cast<int>(std::lround(kHeight / 2.0 + (height / d) / kHalfFovTan * (kHeight / 2.0)));
}

class CircuitViewTest : public e2e::DebugGameTest {
 protected:
  void SetUp() override {
    DebugGameTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(game_->command("ui off").value_or(""), "ok");
  }

  // Pins the camera, waits until that circuit is fully in the scene and a few frames are drawn.
  void view(const Circuit& c, double eyeY, double lookX, double lookY, double lookZ) {
    char line[160];
    std::snprintf(line, sizeof line, "view %d %.2f %.2f %.2f %.2f %.2f %.2f", c.index, c.eyeX, eyeY, c.eyeZ, lookX,
                  lookY, lookZ);
    ASSERT_EQ(game_->command(line).value_or(""), "ok");
    const std::string want = "index " + std::to_string(c.index) + " loading no";
    std::string last;
    ASSERT_TRUE(e2e::waitForAnswer(
        *game_, "loaded", [&](const std::string& a) { return a == want; }, 180s, &last))
        << last;
    std::this_thread::sleep_for(2s);
  }
};

TEST_F(CircuitViewTest, SkyFogAndRoadOfEachCircuit) {
  ASSERT_EQ(x_.geometry(window_).width, kWidth);
  ASSERT_EQ(x_.geometry(window_).height, kHeight);
  // Visit them out of order, so each view is a real change of circuit.
  for (const int index : {1, 2, 0}) {
    const Circuit& c = kCircuits[index];
    SCOPED_TRACE(c.name);

    // High above the line, looking level down the start straight: the sky's top colour at the top
    // (left of the sun disc, which stands ahead to the right), and fully fogged ground between the
    // far fog distance and the ground's edge just below the horizon.
    view(c, kHighEye, c.eyeX + 1000.0, kHighEye, c.eyeZ);
    const e2e::Rgb top = e2e::medianColour(x_, window_, 20, 0, 380, 12, 4);
    EXPECT_LE(e2e::channelDistance(top, e2e::hexColour(c.skyTop)), 8) << "top of the view " << top;
    const int fogRow = rowOfGround(kHighEye, (c.fogFar + kGroundEdge) / 2.0);
    ASSERT_GT(fogRow, rowOfGround(kHighEye, kGroundEdge));
    const e2e::Rgb horizon = e2e::medianColour(x_, window_, 10, fogRow - 1, kWidth - 20, 3, 5);
    EXPECT_LE(e2e::channelDistance(horizon, e2e::hexColour(c.skyBottom)), 8) << "below the horizon " << horizon;

    // From about the chase camera's height, looking at the start line: the road just ahead.
    view(c, 3.0, 0.0, 0.5, 0.0);
    const e2e::Rgb road = e2e::medianColour(x_, window_, 250, 730, 600, 60);
    const e2e::Rgb expected = e2e::litFloorColour(c.road, c.light);
    EXPECT_LE(e2e::channelDistance(road, expected), 14) << "road " << road << ", expected about " << expected;

    if (c.night) {
      EXPECT_LT(std::max({top.r, top.g, top.b}), 60) << "a night sky is dark " << top;
      EXPECT_GT(top.b, top.r) << "a night sky is bluish " << top;
    } else {
      EXPECT_GT(top.r + top.g + top.b, 400) << "a day sky is bright " << top;
    }
  }
  EXPECT_TRUE(game_->running());
}

}  // namespace
