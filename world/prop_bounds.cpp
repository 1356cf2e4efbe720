/*
 * Walks a node tree depth first, multiplying transforms down from the root, and appends
 * axis-aligned boxes to one shared list. A mesh is first bounded in its own space; the corners of
 * that box are then moved, so a rotated mesh can get a looser box than its vertices need.
 */
#include "world/prop_bounds.h"

#include <limits>

namespace world {

namespace {

// The box of `box` carried through `m`: the bounds of its eight moved corners.
PropBox moved(const PropBox& box, const glm::mat4& m) {
  PropBox out{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
  // The bits of i pick the corner: i = 5 takes max x, min y, max z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                           (i & 4) ? box.max.z : box.min.z);
    const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

bool geometryBox(const gfx::Node& node, PropBox& box) {
  if (!node.geometry || node.geometry->positions.empty()) return false;
  box = {glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
  for (const glm::vec3& p : node.geometry->positions) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return true;
}

void collect(const gfx::Node& node, const glm::mat4& parent, std::vector<PropBox>& out) {
  // Returning here skips the children too, so nothing inside the gantry wrapper adds a box.
  if (node.name == "gantry") return;
  const glm::mat4 m = parent * node.localMatrix();
  PropBox local;
  if (node.kind == gfx::NodeKind::Mesh && geometryBox(node, local)) out.push_back(moved(local, m));
  if (node.kind == gfx::NodeKind::InstancedMesh && node.drawFrom <= 0.0f && geometryBox(node, local)) {
    for (const glm::mat4& copy : node.instanceMatrices) out.push_back(moved(local, m * copy));
  }
  for (const auto& child : node.children()) collect(*child, m, out);
}

}  // namespace

std::vector<PropBox> propBoxes(const gfx::Node& scenery) {
  std::vector<PropBox> out;
  collect(scenery, glm::mat4(1.0f), out);
  return out;
}

}  // namespace world
