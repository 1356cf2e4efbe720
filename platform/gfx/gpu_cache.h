// GPU copies of scene data, made lazily and freed when their scene objects are gone.
//
// Textures and geometries are keyed by the address of their scene object and hold a weak
// reference to it, so an address reused by a new object is never mistaken for the old one.
// A copy is refreshed when the object's `version` moves. `sweep` runs once per frame and frees
// the copies whose objects have been destroyed. Instanced meshes get their own vertex array
// (the geometry's buffers plus the per-instance matrices), keyed the same way by their node.
// Everything here needs the renderer's GL context to be current.
#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/frustum.h"
#include "platform/gfx/scene.h"

namespace gfx {

struct GpuTexture {
  std::weak_ptr<const Texture> ref;
  GLuint id = 0;
  std::uint64_t version = 0;
  ~GpuTexture();
};

struct GpuGeometry {
  enum Buffer { kPositions, kNormals, kUvs, kColors, kSizes, kIndices, kBufferCount };
  std::weak_ptr<const Geometry> ref;
  GLuint vao = 0;
  GLuint buffers[kBufferCount]{};
  std::size_t bytes[kBufferCount]{};
  std::uint64_t version = 0;
  std::uint64_t layout = 0;  // changes whenever the vertex array is rebuilt
  GLsizei vertexCount = 0;
  GLsizei indexCount = 0;
  bool hasNormals = false, hasUvs = false, hasColors = false, hasSizes = false;
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  ~GpuGeometry();

  // Number of vertices (or indices) a draw takes, honouring `drawCount`.
  GLsizei drawCount(const Geometry& g) const;
  bool indexed() const { return indexCount > 0; }
};

// The most a transform stretches any of its axes: how much a bounding sphere's radius grows.
inline float largestScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

struct GpuInstances {
  std::weak_ptr<const Node> ref;
  GLuint vao = 0;
  GLuint buffer = 0;
  std::size_t bytes = 0;
  std::uint64_t version = 0;
  std::uint64_t geometryLayout = 0;
  GLsizei count = 0;
  // Bounding sphere of all the copies, and each copy's (centre, radius), in the node's own space.
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  std::vector<glm::vec4> spheres;
  std::uint64_t boundsVersion = ~0ull, boundsGeometryVersion = ~0ull;
  // The copies one view sees, when it does not see them all: their matrices, sent for each draw,
  // and the vertex array that reads them.
  GLuint seenVao = 0;
  GLuint seenBuffer = 0;
  std::size_t seenBytes = 0;
  std::uint64_t seenGeometryLayout = 0;
  ~GpuInstances();
};

// What to draw an instanced mesh with: a vertex array and how many copies it holds.
struct InstanceDraw {
  GLuint vao = 0;
  GLsizei count = 0;
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // The GL texture for `texture`, uploaded or refreshed as needed; a 1 × 1 white texture when
  // `texture` is null or its pixel data does not match its size.
  GLuint texture(const std::shared_ptr<Texture>& texture);
  // The uploaded geometry, or nullptr when it cannot be drawn (no positions, bad indices).
  const GpuGeometry* geometry(const std::shared_ptr<Geometry>& geometry);
  // The vertex array of an instanced mesh node (geometry plus instance matrices).
  const GpuInstances* instances(const Node& node, const GpuGeometry& geometry);
  // The copies of an instanced node, placed at `world`, that a view (`planes`) sees, each tested
  // against its own bounding sphere (every copy when the node is not frustum-culled), and whose
  // centres lie within the node's distance band from `eye`. All of them draw from the node's own
  // vertex array; a part is sent anew, so that a view costs only the copies in it and still one
  // draw.
  InstanceDraw seenInstances(const Node& node, const GpuGeometry& geometry, const glm::mat4& world,
                             const Planes& planes, const glm::vec3& eye);

  // Frees the copies of destroyed objects.
  void sweep();

  std::size_t textureCount() const { return textures_.size(); }
  std::size_t geometryCount() const { return geometries_.size(); }
  std::size_t instanceCount() const { return instances_.size(); }
  float maxAnisotropy() const { return maxAnisotropy_; }

 private:
  void uploadTexture(GpuTexture& gpu, const Texture& texture);
  bool uploadGeometry(GpuGeometry& gpu, const Geometry& geometry);
  // The node's copies on the GPU, brought up to date with its matrices and geometry; null when
  // it has none.
  GpuInstances* refreshedInstances(const Node& node, const GpuGeometry& geometry);

  std::unordered_map<const void*, std::unique_ptr<GpuTexture>> textures_;
  std::unordered_map<const void*, std::unique_ptr<GpuGeometry>> geometries_;
  std::unordered_map<const void*, std::unique_ptr<GpuInstances>> instances_;
  GLuint white_ = 0;
  float maxAnisotropy_ = 1.0f;
  std::uint64_t nextLayout_ = 1;
  std::vector<std::uint8_t> scratch_;
  std::vector<glm::mat4> seenMatrices_;
};

}  // namespace gfx
