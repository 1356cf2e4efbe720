// Models as the generator builds them: a tree of named nodes, each with a flat-shaded triangle
// list. Colours are not stored per vertex: every vertex carries a texture coordinate that points at
// a cell of the shared palette texture. Triangles of the "glow" list use the same texture but are
// also emissive (lamps, signal lights), so they shine at night.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace content {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

// Two triangle lists, three vertices per triangle, counter-clockwise seen from outside.
struct Mesh {
  std::vector<Vertex> surface;
  std::vector<Vertex> glow;

  bool empty() const { return surface.empty() && glow.empty(); }
};

struct ModelNode {
  std::string name;
  glm::vec3 translation{0.0f};
  Mesh mesh;
  std::vector<ModelNode> children;
  // Plainer versions of `mesh` for drawing farther off, best first, at the same translation. They
  // stand in for the mesh and are no part of the model's extents.
  std::vector<Mesh> lods;
};

struct Bounds {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};

  void add(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool valid() const { return min.x <= max.x; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 centre() const { return (min + max) * 0.5f; }
};

// How a model file refers to the palette texture.
enum class TextureLink {
  External,  // by the relative path "Textures/colormap.png" (the karts share one file)
  Embedded,  // the PNG is stored inside the model file
};

struct Model {
  std::string name;
  std::vector<ModelNode> roots;
  TextureLink texture = TextureLink::Embedded;
};

// Extents of every triangle of the model, with node translations applied.
Bounds modelBounds(const Model& model);

// Moves and scales every vertex (per axis) so that the model's extents become exactly [min, max].
// Used to land hand-proportioned props on the extents that placement relies on; normals are
// recomputed from the moved triangles.
void fitToBounds(Model& model, const glm::vec3& min, const glm::vec3& max);

// Calls visit(node, worldOffset) for every node, parents first.
template <typename Visit>
void forEachNode(const ModelNode& node, const glm::vec3& offset, Visit&& visit) {
  const glm::vec3 at = offset + node.translation;
  visit(node, at);
  for (const ModelNode& child : node.children) forEachNode(child, at, visit);
}

}  // namespace content
