// The minimap: the track outline drawn once per circuit on its own 240 × 240 surface, and the
// map surface that each refresh rebuilds from the outline and one dot per kart. The map space
// is 120 × 120 units, two pixels each; the longer side of the track's bounds spans 104 units
// and the bounds are centred. The map shows the circuit as seen from above, so the dots turn
// the way the karts do.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>

#include "platform/overlay/image.h"

namespace world {
class Track;
}

namespace ui {

class Minimap {
 public:
  static constexpr int kSurfaceSize = 240;
  static constexpr float kMapUnits = 120.0f;
  static constexpr float kSpan = 104.0f;

  Minimap();

  // Fixes the transform for `track` and draws its outline.
  void buildMinimap(const world::Track& track);
  bool built() const { return outline_ != nullptr; }
  // Clears the map and draws the outline, then the rivals' dots, then the player's on top.
  // Draws nothing (leaves the map clear) until an outline exists.
  void drawMinimap(std::span<const glm::vec3> rivals, const glm::vec3* player);

  // Map units of a world ground point (x, z).
  glm::vec2 toMap(float x, float z) const;
  float scale() const { return s_; }

  // The map surface the `mini` element shows.
  const std::shared_ptr<overlay::Image>& image() const { return map_; }

 private:
  std::shared_ptr<overlay::Image> outline_;
  std::shared_ptr<overlay::Image> map_;
  float s_ = 1, ox_ = 0, oz_ = 0;
};

}  // namespace ui
