#include "platform/gfx/render_list.h"

#include <algorithm>

namespace gfx {

ShaderKey shaderKeyFor(const Node& node, const Material& m, bool shadowed, bool sceneFog) {
  ShaderKey key = 0;
  const bool points = node.kind == NodeKind::Points;
  const bool sprite = node.kind == NodeKind::Sprite;
  if (points) key |= kFeaturePoints | (m.sizeAttenuation ? kFeatureSizeAttenuation : 0u);
  if (sprite) key |= kFeatureSprite;
  // A single mesh shares the instanced program, reading the identity as its one instance's
  // matrix: every program is a shader compile and about a megabyte of driver memory.
  if (node.kind == NodeKind::InstancedMesh || node.kind == NodeKind::Mesh) key |= kFeatureInstanced;
  // Sprites and point clouds are never lit. An unlit mesh (the menu disc, a kart's flames) shares
  // the lit program and switches its lighting off (`uLighting`).
  if (!points && !sprite) {
    key |= kFeatureLambert;
    if (shadowed) key |= kFeatureShadows;
    if (m.kind == MaterialKind::Lambert) {
      if (m.flatShading || !node.geometry || node.geometry->normals.empty()) key |= kFeatureFlat;
      if (m.side == Side::Double) key |= kFeatureDoubleSided;
    }
  }
  if (m.map) key |= kFeatureMap;
  if (m.emissiveMap && !emissiveFromMap(m)) key |= kFeatureEmissiveMap;
  if (m.vertexColors) key |= kFeatureVertexColors;
  if (m.fog && sceneFog) key |= kFeatureFog;
  if (m.alphaTest > 0.0f) key |= kFeatureAlphaTest;
  if (m.toneMapped) key |= kFeatureToneMap;
  return key;
}

void RenderList::build(const Scene& scene, const Camera& camera, bool shadows, const ReachFn& reach) {
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  lights_.hemiSky = lights_.hemiGround = glm::vec3(0.0f);
  lights_.hemiDirection = glm::vec3(0.0f, 1.0f, 0.0f);
  lights_.directional.clear();
  lights_.shadowIndex = -1;
  cameraPosition_ = camera.position;
  cameraForward_ = camera.forward();
  shadows_ = shadows;
  fog_ = scene.fog.enabled;
  if (scene.root) visit(*scene.root, glm::mat4(1.0f));

  // Has to run before the sort, which compares reach. Only opaque items get it: transparent items
  // and the copies in casters_ keep the default 0.
  for (DrawItem& item : opaque_) item.reach = reach ? reach(item) : item.depth;
  auto opaqueOrder = [](const DrawItem& a, const DrawItem& b) {
    if (a.node->renderOrder != b.node->renderOrder) return a.node->renderOrder < b.node->renderOrder;
    if (a.reach != b.reach) return a.reach < b.reach;
    return a.order < b.order;
  };
  auto transparentOrder = [](const DrawItem& a, const DrawItem& b) {
    if (a.node->renderOrder != b.node->renderOrder) return a.node->renderOrder < b.node->renderOrder;
    // Greater depth goes first, so that nearer surfaces blend over those behind them.
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  };
  // Plain sorts with a full order: a stable sort would allocate a buffer every frame.
  std::sort(opaque_.begin(), opaque_.end(), opaqueOrder);
  std::sort(transparent_.begin(), transparent_.end(), transparentOrder);
}

void RenderList::visit(const Node& node, const glm::mat4& parentWorld) {
  if (!node.visible) return;
  const glm::mat4 world = parentWorld * node.localMatrix();
  switch (node.kind) {
    case NodeKind::HemisphereLight: {
      const float k = node.hemisphere.intensity;
      lights_.hemiSky += node.hemisphere.skyColor * k;
      lights_.hemiGround += node.hemisphere.groundColor * k;
      const glm::vec3 p(world[3]);
      if (glm::dot(p, p) > 1e-12f) lights_.hemiDirection = glm::normalize(p);
      break;
    }
    case NodeKind::DirectionalLight: {
      if (lights_.directional.size() >= static_cast<std::size_t>(kMaxDirectionalLights)) break;
      DirectionalLightItem light;
      light.node = &node;
      light.position = glm::vec3(world[3]);
      const glm::vec3 toLight = light.position - node.directional.target;
      light.direction = glm::dot(toLight, toLight) > 1e-12f ? glm::normalize(toLight) : glm::vec3(0, 1, 0);
      if (node.directional.castShadow && lights_.shadowIndex < 0)
        lights_.shadowIndex = static_cast<int>(lights_.directional.size());
      lights_.directional.push_back(light);
      break;
    }
    case NodeKind::Mesh:
    case NodeKind::InstancedMesh:
    case NodeKind::Points:
    case NodeKind::Sprite: {
      const Material* m = node.material.get();
      const bool needsGeometry = node.kind != NodeKind::Sprite;
      if (!m || (needsGeometry && !node.geometry)) break;
      if (node.kind == NodeKind::InstancedMesh && node.instanceMatrices.empty()) break;
      DrawItem item;
      item.node = &node;
      item.world = world;
      item.depth = glm::dot(glm::vec3(world[3]) - cameraPosition_, cameraForward_);
      const bool castsOrReceives = node.kind == NodeKind::Mesh || node.kind == NodeKind::InstancedMesh;
      item.order = static_cast<std::uint32_t>(opaque_.size() + transparent_.size());
      // Lit meshes that take no shadow (the item boxes) share the shadowed program, which then
      // finds every point lit (`uReceiveShadow`): each program is a compile and a megabyte or two
      // of driver memory, and this one was built the first time a box came into view.
      item.key = shaderKeyFor(node, *m, shadows_ && castsOrReceives, fog_);
      (m->transparent ? transparent_ : opaque_).push_back(item);
      if (shadows_ && castsOrReceives && node.castShadow) casters_.push_back(item);
      break;
    }
    case NodeKind::Group: break;
  }
  for (const auto& child : node.children()) visit(*child, world);
}

}  // namespace gfx
