/*
 * Turns planned placements into nodes under a scene group. For repeated props, a recursive pass
 * over the model carries the transform and the range of camera distances down the tree, and makes
 * one instanced mesh for each mesh it meets within a non-empty range. Landmarks skip that pass and
 * hang the model copy itself in the group. The model source delivers its copy through a callback,
 * so the callbacks own the data they need.
 */
#include "world/prop_placement.h"

#include <algorithm>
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

// Holds references only, so it must not outlive the addInstances call that fills it.
struct CopySet {
  const std::vector<glm::mat4>& placements;
  const CopyStyle& style;
  gfx::Node& group;
};

// Adds the meshes of `node` and below, drawn from `from` up to `to` metres off the camera.
void addMeshes(const CopySet& set, const gfx::Node& node, const glm::mat4& parent, float from, float to) {
  const glm::mat4 meshMatrix = parent * node.localMatrix();
  const float detailTo = node.lods.empty() ? to : std::clamp(set.style.detailDistance, from, to);
  if (node.kind == gfx::NodeKind::Mesh && node.geometry && from < detailTo) {
    const std::size_t n = set.placements.size();
    auto instanced = gfx::Node::instanced(node.geometry, node.material, n, node.name);
    // The placement multiplies from the left, so a mesh is first set in its place inside the model
    // and then moved with the whole prop.
    for (std::size_t k = 0; k < n; ++k) instanced->instanceMatrices[k] = set.placements[k] * meshMatrix;
    instanced->castShadow = set.style.castShadows;
    instanced->receiveShadow = true;
    instanced->drawFrom = from;
    instanced->drawTo = detailTo;
    set.group.add(instanced);
  }
  for (const auto& child : node.children()) addMeshes(set, *child, meshMatrix, from, detailTo);
  // The stand-in takes the node's place under its parent, with its own transform.
  if (!node.lods.empty() && detailTo < to) addMeshes(set, *node.lods.front(), parent, detailTo, to);
}

}  // namespace

glm::mat4 placementMatrix(const Placement& p) {
  // Applied to a point, these work in reverse order: scale, then yaw, then translation, so the
  // position itself is neither scaled nor turned.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, 0.0f, p.z));
  m = glm::rotate(m, p.yaw, glm::vec3(0.0f, 1.0f, 0.0f));
  return glm::scale(m, glm::vec3(p.scale));
}

void addInstances(const gfx::Node& model, const std::vector<Placement>& entries, gfx::Node& group,
                  const CopyStyle& style) {
  if (entries.empty()) return;
  std::vector<glm::mat4> placements;
  placements.reserve(entries.size());
  for (const auto& e : entries) placements.push_back(placementMatrix(e));
  addMeshes({placements, style, group}, model, glm::mat4(1.0f), 0.0f, std::numeric_limits<float>::infinity());
}

void placeInstanced(ModelSource& models, const std::string& name, std::vector<Placement> entries, gfx::NodePtr group,
                    CopyStyle style, std::function<void(bool ok)> done) {
  if (entries.empty()) {
    done(true);
    return;
  }
  // The entries and the group pointer move into the callback because it can run after this
  // function has returned.
  models.copy(name, [entries = std::move(entries), group = std::move(group), style,
                     done = std::move(done)](const gfx::NodePtr& model) {
    if (!model) {
      done(false);
      return;
    }
    addInstances(*model, entries, *group, style);
    done(true);
  });
}

void placeSingle(ModelSource& models, const std::string& name, const Placement& at, gfx::NodePtr group,
                 std::function<void(gfx::NodePtr)> done) {
  models.copy(name, [at, group = std::move(group), done = std::move(done)](const gfx::NodePtr& model) {
    if (model) {
      // This replaces the root transform the model came with, whereas addInstances multiplies the
      // placement onto it.
      model->position = glm::vec3(at.x, 0.0f, at.z);
      model->rotation = glm::vec3(0.0f, at.yaw, 0.0f);
      model->scale = glm::vec3(at.scale);
      group->add(model);
    }
    done(model);
  });
}

bool modelBounds(const gfx::Node& root, glm::vec3& min, glm::vec3& max) {
  // The bounds start inside out so that the first vertex sets both; they stay that way when the
  // result is false.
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
