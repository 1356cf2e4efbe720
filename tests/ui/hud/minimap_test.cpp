#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ui/hud/minimap.h"
#include "world/track.h"

namespace ui {
namespace {

std::uint32_t pixel(const Minimap& map, glm::vec2 mapUnits) {
  return map.image()->rgbaAt(static_cast<int>(mapUnits.x * 2), static_cast<int>(mapUnits.y * 2));
}

// The points span 420 in x but 120 in z, so the width sets the scale and the height has room left
// over.
world::TrackDef wideDef() {
  world::TrackDef def = world::trackDefs()[0];
  def.name = "Wide";
  def.points = {{-200, -50}, {0, -60}, {200, -50}, {210, 0}, {200, 50}, {0, 60}, {-200, 50}, {-210, 0}};
  return def;
}

TEST(Minimap, WideTrackFillsTheWidthAndIsCentredVertically) {
  const world::Track track(wideDef());
  Minimap map;
  map.buildMinimap(track);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& s : track.samples) {
    const glm::vec2 m = map.toMap(s.p.x, s.p.z);
    minX = std::min(minX, m.x), maxX = std::max(maxX, m.x);
    minY = std::min(minY, m.y), maxY = std::max(maxY, m.y);
  }
  EXPECT_NEAR(minX, 8.0f, 1e-3f);
  EXPECT_NEAR(maxX, 112.0f, 1e-3f);
  EXPECT_NEAR(minY + maxY, 120.0f, 1e-3f);
  EXPECT_LT(maxY - minY, 104.0f);
}

// Twice the signed area of a closed path in screen-like coordinates (y downwards): positive when
// the path runs clockwise as shown.
template <typename Point>
double clockwiseArea(const std::vector<Point>& path) {
  double sum = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Point& a = path[i];
    const Point& b = path[(i + 1) % path.size()];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return sum;
}

TEST(Minimap, TheDotsTurnTheWayTheRoadDoes) {
  for (const world::TrackDef& def : world::trackDefs()) {
    SCOPED_TRACE(def.name);
    const world::Track track(def);
    Minimap map;
    map.buildMinimap(track);
    // How the lap turns for a driver: a right turn lowers the heading, so a lap that turns right
    // all the way round sums to −2π.
    double turned = 0;
    std::vector<glm::vec2> onMap;
    for (std::size_t i = 0; i < track.samples.size(); ++i) {
      const glm::vec3 t0 = track.samples[i].t;
      const glm::vec3 t1 = track.samples[(i + 1) % track.samples.size()].t;
      double d = std::atan2(t1.x, t1.z) - std::atan2(t0.x, t0.z);
      d = std::remainder(d, 2 * std::numbers::pi);
      turned += d;
      onMap.push_back(map.toMap(track.samples[i].p.x, track.samples[i].p.z));
    }
    ASSERT_NEAR(std::fabs(turned), 2 * std::numbers::pi, 1e-3);
    const bool turnsRight = turned < 0;
    EXPECT_EQ(clockwiseArea(onMap) > 0, turnsRight)
        << "a lap turning " << (turnsRight ? "right" : "left") << " runs the other way round on the map";
  }
}

TEST(Minimap, DrawsNothingUntilBuiltThenOutlineAndDotsWithThePlayerOnTop) {
  Minimap map;
  const glm::vec3 player{0, 0, 0};
  map.drawMinimap({}, &player);
  EXPECT_EQ(pixel(map, {60, 60}) & 0xff, 0u);  // clear

  const world::Track track(world::trackDefs()[0]);
  map.buildMinimap(track);
  const glm::vec3 start = track.samples[0].p;
  const glm::vec3 rival = track.samples[450].p;
  // The first rival stands exactly on the player's spot, so the colour there shows which dot was
  // drawn last.
  const glm::vec3 rivals[] = {start, rival};
  map.drawMinimap(rivals, &start);
  EXPECT_EQ(pixel(map, map.toMap(start.x, start.z)), 0xffd23affu);  // the player's dot covers the rival's
  EXPECT_EQ(pixel(map, map.toMap(rival.x, rival.z)), 0xff5a6affu);
  // The outline's white stroke along the track away from any dot.
  const glm::vec3 mid = track.samples[225].p;
  const std::uint32_t line = pixel(map, map.toMap(mid.x, mid.z));
  EXPECT_GT((line >> 24) & 0xff, 200u);
  EXPECT_GT(line & 0xff, 200u);
}

}  // namespace
}  // namespace ui
