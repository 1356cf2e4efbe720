// The room the props of a circuit take up, as plain boxes: one box per mesh of every copy, in the
// coordinates of the scene the scenery stands in. The chase camera keeps its near plane out of
// them. The start gantry is left out: the road, and the camera with it, runs under its beam.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/scene.h"

namespace world {

struct PropBox {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  bool contains(const glm::vec3& p) const {
    return glm::all(glm::greaterThan(p, min)) && glm::all(glm::lessThan(p, max));
  }
};

// The boxes of the meshes under `scenery` (its own transform included), instanced meshes copy by
// copy; a plainer far-off version of a mesh adds no box of its own.
std::vector<PropBox> propBoxes(const gfx::Node& scenery);

}  // namespace world
