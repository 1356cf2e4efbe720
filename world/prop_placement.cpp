/*
 * Places models by combining each placement's transform with the transforms inside the model's
 * node tree. One recursive walk serves both the instancing and the bounds measurement. The
 * asynchronous functions ask the model source for a copy, add the result to the group and only
 * then report through done.
 */
#include "world/prop_placement.h"

#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace world {

namespace {

// Calls `fn(node, transform)` for every node of the tree, with the node's transform relative to
// the space the root lives in (the root's own transform included).
void walk(const gfx::Node& node, const glm::mat4& parent,
          const std::function<void(const gfx::Node&, const glm::mat4&)>& fn) {
  const glm::mat4 m = parent * node.localMatrix();
  fn(node, m);
  for (const auto& child : node.children()) walk(*child, m, fn);
}

}  // namespace

glm::mat4 placementMatrix(const Placement& p) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, 0.0f, p.z));
  m = glm::rotate(m, p.yaw, glm::vec3(0.0f, 1.0f, 0.0f));
  // The factors apply to a vertex from right to left: scale, then yaw, then translation. With
  // scale 2, yaw 0 and x = 10, a vertex at x = 1 lands at 12.
  return glm::scale(m, glm::vec3(p.scale));
}

void addInstances(const gfx::Node& model, const std::vector<Placement>& entries, gfx::Node& group, bool castShadows) {
  if (entries.empty()) return;
  std::vector<glm::mat4> placements;
  placements.reserve(entries.size());
  for (const auto& e : entries) placements.push_back(placementMatrix(e));
  walk(model, glm::mat4(1.0f), [&](const gfx::Node& node, const glm::mat4& meshMatrix) {
    // Nodes without a mesh draw nothing themselves, but walk still goes through their children and
    // carries their transforms down.
    if (node.kind != gfx::NodeKind::Mesh || !node.geometry) return;
    auto instanced = gfx::Node::instanced(node.geometry, node.material, entries.size(), node.name);
    for (std::size_t k = 0; k < entries.size(); ++k) instanced->instanceMatrices[k] = placements[k] * meshMatrix;
    instanced->castShadow = castShadows;
    instanced->receiveShadow = true;
    group.add(instanced);
  });
}

void placeInstanced(ModelSource& models, const std::string& name, std::vector<Placement> entries, gfx::NodePtr group,
                    bool castShadows, std::function<void(bool ok)> done) {
  if (entries.empty()) {
    done(true);
    return;
  }
  // The callback may run after this function has returned, so it owns the entries, the group and
  // done instead of referring to the arguments.
  models.copy(name, [entries = std::move(entries), group = std::move(group), castShadows,
                     done = std::move(done)](gfx::NodePtr model) {
    if (!model) {
      done(false);
      return;
    }
    addInstances(*model, entries, *group, castShadows);
    done(true);
  });
}

void placeSingle(ModelSource& models, const std::string& name, const Placement& at, gfx::NodePtr group,
                 std::function<void(gfx::NodePtr)> done) {
  models.copy(name, [at, group = std::move(group), done = std::move(done)](gfx::NodePtr model) {
    if (model) {
      // Replaces the root's own position, rotation and scale, whereas addInstances multiplies the
      // placement onto them.
      model->position = glm::vec3(at.x, 0.0f, at.z);
      model->rotation = glm::vec3(0.0f, at.yaw, 0.0f);
      model->scale = glm::vec3(at.scale);
      group->add(model);
    }
    done(model);
  });
}

bool modelBounds(const gfx::Node& root, glm::vec3& min, glm::vec3& max) {
  // The box starts inside out so that the first vertex sets both corners. It stays that way when
  // false is returned, so check the result before using min and max.
  min = glm::vec3(std::numeric_limits<float>::max());
  max = glm::vec3(std::numeric_limits<float>::lowest());
  bool any = false;
  walk(root, glm::mat4(1.0f), [&](const gfx::Node& node, const glm::mat4& m) {
    if (node.kind != gfx::NodeKind::Mesh || !node.geometry) return;
    for (const auto& p : node.geometry->positions) {
      const glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
      min = glm::min(min, w);
      max = glm::max(max, w);
      any = true;
    }
  });
  return any;
}

}  // namespace world
