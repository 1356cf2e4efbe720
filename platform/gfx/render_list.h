// What one frame draws, gathered from the scene tree: the lights, the opaque and transparent
// drawables in drawing order, and the shadow casters.
//
// Gathering walks the tree once, composing world matrices on the way down and skipping hidden
// subtrees. Opaque items are sorted nearest first by how far they reach in front of the camera,
// so surfaces behind them fail the depth test before they are shaded; transparent items are
// sorted back to front (by `renderOrder` first in both lists). The vectors are reused from frame
// to frame, so a steady scene gathers without allocating.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/scene.h"
#include "platform/gfx/shader_source.h"

namespace gfx {

struct DrawItem {
  const Node* node = nullptr;
  glm::mat4 world{1.0f};
  float depth = 0.0f;  // distance of its origin in front of the camera
  float reach = 0.0f;  // distance of its far side in front of the camera (`depth` when unknown)
  ShaderKey key = 0;
  std::uint32_t order = 0;  // place in the tree walk, which breaks ties
};

struct DirectionalLightItem {
  const Node* node = nullptr;
  glm::vec3 position{0.0f};   // world position of the light
  glm::vec3 direction{0.0f};  // unit vector from the target towards the light
};

struct LightSet {
  glm::vec3 hemiSky{0.0f};
  glm::vec3 hemiGround{0.0f};
  glm::vec3 hemiDirection{0.0f, 1.0f, 0.0f};
  std::vector<DirectionalLightItem> directional;  // at most kMaxDirectionalLights
  int shadowIndex = -1;                           // the first directional light that casts shadows
};

// The program variant that draws `node` with its material. `shadowed`: the scene draws a shadow
// map; the program reads it for a mesh that receives shadows and finds any other mesh lit.
ShaderKey shaderKeyFor(const Node& node, const Material& material, bool shadowed, bool sceneFog);

// A glow painted from the colour map itself (the lamps and glowing parts of the built-in models,
// item boxes, boost pads): the program that reads the map takes the glow from the same texel
// and needs no second texture.
inline bool emissiveFromMap(const Material& m) { return m.emissiveMap && m.emissiveMap == m.map; }

class RenderList {
 public:
  // How far an opaque item reaches in front of the camera, from bounds the caller knows.
  using ReachFn = std::function<float(const DrawItem&)>;

  // Collects the visible drawables and lights. `shadows` says whether shadow mapping is on.
  // Pointers in the items stay valid while the scene is unchanged.
  void build(const Scene& scene, const Camera& camera, bool shadows, const ReachFn& reach = {});

  const std::vector<DrawItem>& opaque() const { return opaque_; }
  const std::vector<DrawItem>& transparent() const { return transparent_; }
  const std::vector<DrawItem>& shadowCasters() const { return casters_; }
  const LightSet& lights() const { return lights_; }

 private:
  void visit(const Node& node, const glm::mat4& parentWorld);

  std::vector<DrawItem> opaque_, transparent_, casters_;
  LightSet lights_;
  glm::vec3 cameraPosition_{0.0f};
  glm::vec3 cameraForward_{0.0f, 0.0f, -1.0f};
  bool shadows_ = false;
  bool fog_ = false;
};

}  // namespace gfx
