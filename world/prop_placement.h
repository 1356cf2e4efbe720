// Putting props from the model source into a scene group: repeated props as instanced meshes
// (one instanced mesh per mesh of the model, one instance per placement), landmarks as single
// copies. Both are asynchronous because the model may still be loading.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/scene.h"
#include "world/model_source.h"
#include "world/scenery_plan.h"

namespace world {

// The transform of a placement: translation (x, 0, z) x rotation yaw about y x uniform scale.
glm::mat4 placementMatrix(const Placement& p);

// How a set of copies is drawn: whether it casts shadows (as props do unless told), and from how
// far off the camera a model's plainer version (its first level of detail, where it has one) is
// drawn in place of it.
struct CopyStyle {
  bool castShadows = true;
  float detailDistance = std::numeric_limits<float>::infinity();
};

// Builds the instanced meshes for `model` (a model copy) into `group`: one instanced mesh per mesh
// of the model, instance k = placementMatrix(entries[k]) x the mesh's transform inside the model.
// Every instanced mesh receives shadows and is drawn in `style`. A node with a level of detail is
// drawn up to the style's distance, and its plainer version, in the same way, from there on.
void addInstances(const gfx::Node& model, const std::vector<Placement>& entries, gfx::Node& group,
                  const CopyStyle& style);

// Places `entries` of the named model as instanced meshes; `done(ok)` follows once they are in
// (at once for an empty list, which loads nothing). ok is false when the model failed to load.
void placeInstanced(ModelSource& models, const std::string& name, std::vector<Placement> entries, gfx::NodePtr group,
                    CopyStyle style, std::function<void(bool ok)> done);

// Places one copy of the named model; `done` gets the copy, or nullptr when the model failed.
void placeSingle(ModelSource& models, const std::string& name, const Placement& at, gfx::NodePtr group,
                 std::function<void(gfx::NodePtr)> done);

// Bounding box of a node tree's meshes in the coordinates of the tree's root (the root's own
// transform included). Returns false when the tree has no mesh with vertices.
bool modelBounds(const gfx::Node& root, glm::vec3& min, glm::vec3& max);

}  // namespace world
