/*
 * Measures a model's extents and stretches its vertices to fill a given box. Both jobs walk the
 * node tree summing translations, so the arithmetic happens in model space while vertices stay
 * relative to their nodes. Node translations are left as they are; only vertex positions and
 * normals change.
 */
#include "content/gen/model.h"

namespace content {
namespace {

void addBounds(const ModelNode& node, const glm::vec3& offset, Bounds& bounds) {
  forEachNode(node, offset, [&](const ModelNode& n, const glm::vec3& at) {
    for (const Vertex& v : n.mesh.surface) bounds.add(v.position + at);
    for (const Vertex& v : n.mesh.glow) bounds.add(v.position + at);
  });
}

void refitTriangles(std::vector<Vertex>& triangles, const glm::vec3& at, const glm::vec3& oldMin,
                    const glm::vec3& scale, const glm::vec3& newMin) {
  for (Vertex& v : triangles) {
    const glm::vec3 world = v.position + at;
    // Subtracting `at` returns the result to node space. Along one axis, vertex 1 under offset 2
    // with oldMin 0, scale 2 and newMin 5 becomes 9, which is 11 in model space.
    v.position = (world - oldMin) * scale + newMin - at;
  }
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::vec3 n = glm::cross(triangles[i + 1].position - triangles[i].position,
                                   triangles[i + 2].position - triangles[i].position);
    const float len = glm::length(n);
    // Unequal scales tilt faces, so normals come from the moved corners. A triangle with no area
    // keeps its old normal, avoiding a division by zero.
    const glm::vec3 unit = len > 0.0f ? n / len : triangles[i].normal;
    for (std::size_t k = 0; k < 3; ++k) triangles[i + k].normal = unit;
  }
}

void refitNode(ModelNode& node, const glm::vec3& offset, const glm::vec3& oldMin, const glm::vec3& scale,
               const glm::vec3& newMin) {
  const glm::vec3 at = offset + node.translation;
  // The plainer versions move with the mesh they stand in for.
  auto refit = [&](Mesh& mesh) {
    refitTriangles(mesh.surface, at, oldMin, scale, newMin);
    refitTriangles(mesh.glow, at, oldMin, scale, newMin);
  };
  refit(node.mesh);
  for (Mesh& lod : node.lods) refit(lod);
  for (ModelNode& child : node.children) refitNode(child, at, oldMin, scale, newMin);
}

}  // namespace

Bounds modelBounds(const Model& model) {
  Bounds bounds;
  for (const ModelNode& root : model.roots) addBounds(root, glm::vec3(0.0f), bounds);
  return bounds;
}

void fitToBounds(Model& model, const glm::vec3& min, const glm::vec3& max) {
  const Bounds now = modelBounds(model);
  if (!now.valid()) return;
  const glm::vec3 size = now.size();
  glm::vec3 scale(1.0f);
  for (int axis = 0; axis < 3; ++axis) {
    // A flat axis keeps scale 1 and simply lands on `min`.
    if (size[axis] > 0.0f) scale[axis] = (max[axis] - min[axis]) / size[axis];
  }
  for (ModelNode& root : model.roots) refitNode(root, glm::vec3(0.0f), now.min, scale, min);
}

}  // namespace content
