// The scene graph: plain data that the game builds and moves, and that the renderer only reads.
//
// The model follows the usual retained-scene conventions: a tree of nodes with position,
// Euler rotation (radians, order XYZ unless set otherwise) and scale; meshes that share geometry
// and materials; instanced meshes; camera-facing sprites; point clouds; a hemisphere and a
// directional light. Nothing here touches OpenGL, so the simulation and its tests run without a
// window. GPU copies are made lazily by the renderer and refreshed when `version` changes.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gfx {

// An RGBA8 image in memory. Colour textures hold sRGB bytes (`srgb` true); the renderer decodes
// them to linear when sampling. Row 0 is the top row of the image; `flipY` (the default) puts
// the top row at v = 1, as images painted on a 2D canvas expect.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool srgb = true;
  bool repeat = false;  // repeat wrapping on both axes, else clamp to edge
  bool flipY = true;    // top row at v = 1
  bool mipmaps = true;
  bool nearest = false;  // nearest filtering instead of linear
  int anisotropy = 1;
  glm::vec2 repeatUV{1.0f, 1.0f};  // texture-coordinate scale applied by the renderer
  std::uint64_t version = 1;       // bump after changing pixels so the GPU copy is refreshed
  // False for a texture painted once that never changes: the renderer lets the CPU copy go once
  // its GPU copy is made, and that copy stands for the texture from then on.
  bool keepPixels = true;

  void touch() { ++version; }
};

// Vertex data of one drawable. Indices are optional (non-indexed triangles when empty).
// `colors` are linear per-vertex colours used when the material asks for vertex colours.
struct Geometry {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec3> colors;
  std::vector<float> sizes;  // per-point size factor for point clouds (optional)
  std::vector<std::uint32_t> indices;
  int drawCount = -1;    // number of vertices/indices to draw; -1 = all
  bool dynamic = false;  // updated often (particles): streamed instead of static
  std::uint64_t version = 1;

  void touch() { ++version; }
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
};

enum class MaterialKind { Lambert, Unlit };
enum class Blending { None, Normal, Additive };
enum class Side { Front, Back, Double };

// Colours in materials and lights are linear RGB (convert hex text with `color.h`).
struct Material {
  std::string name;
  MaterialKind kind = MaterialKind::Lambert;
  glm::vec3 color{1.0f};
  std::shared_ptr<Texture> map;
  glm::vec3 emissive{0.0f};
  float emissiveIntensity = 1.0f;
  std::shared_ptr<Texture> emissiveMap;
  float opacity = 1.0f;
  bool transparent = false;
  Blending blending = Blending::Normal;
  bool depthWrite = true;
  bool depthTest = true;
  bool fog = true;  // false: the material ignores the scene fog
  bool toneMapped = true;
  bool vertexColors = false;
  float alphaTest = 0.0f;
  Side side = Side::Front;
  bool flatShading = false;
  // Point clouds: point size in world units, shrinking with distance when `sizeAttenuation`.
  float size = 1.0f;
  bool sizeAttenuation = true;
  // Polygon offset, to lay decals (lines, kerbs) on a surface without z-fighting.
  bool polygonOffset = false;
  float polygonOffsetFactor = 0.0f;
  float polygonOffsetUnits = 0.0f;
  std::uint64_t version = 1;

  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
  void touch() { ++version; }
};

enum class NodeKind { Group, Mesh, InstancedMesh, Sprite, Points, HemisphereLight, DirectionalLight };
enum class RotationOrder { XYZ, YXZ, ZXY, ZYX, YZX, XZY };

struct HemisphereLightData {
  glm::vec3 skyColor{1.0f};
  glm::vec3 groundColor{0.0f};
  float intensity = 1.0f;
};

struct DirectionalLightData {
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 target{0.0f};  // world position the light points at (from its own world position)
  bool castShadow = false;
  int shadowMapSize = 2048;
  float shadowLeft = -45, shadowRight = 45, shadowTop = 45, shadowBottom = -45;
  float shadowNear = 1, shadowFar = 220;
  float shadowBias = -0.0004f;
  float shadowNormalBias = 0.02f;
};

class Node;
using NodePtr = std::shared_ptr<Node>;

// One node of the tree. A node's kind decides which of the payload fields matter:
// Mesh / InstancedMesh / Points use `geometry` and `material`; Sprite uses `material` (a unit
// quad facing the camera, sized by `scale`); lights use their light record.
class Node : public std::enable_shared_from_this<Node> {
 public:
  explicit Node(NodeKind kind = NodeKind::Group, std::string name = {});
  virtual ~Node() = default;

  static NodePtr group(std::string name = {});
  static NodePtr mesh(std::shared_ptr<Geometry> geometry, std::shared_ptr<Material> material, std::string name = {});
  static NodePtr sprite(std::shared_ptr<Material> material, std::string name = {});
  static NodePtr points(std::shared_ptr<Geometry> geometry, std::shared_ptr<Material> material, std::string name = {});
  static NodePtr instanced(std::shared_ptr<Geometry> geometry, std::shared_ptr<Material> material, std::size_t count,
                           std::string name = {});

  NodeKind kind;
  std::string name;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler angles in radians
  RotationOrder rotationOrder = RotationOrder::XYZ;
  glm::vec3 scale{1.0f};
  bool visible = true;
  bool castShadow = false;
  bool receiveShadow = false;
  bool frustumCulled = true;  // skipped when out of view; an instanced mesh, copy by copy
  int renderOrder = 0;

  std::shared_ptr<Geometry> geometry;
  std::shared_ptr<Material> material;
  std::vector<glm::mat4> instanceMatrices;  // InstancedMesh: one local matrix per instance
  std::uint64_t instanceVersion = 1;        // bump after changing instanceMatrices
  // InstancedMesh: only the copies whose centre lies at least `drawFrom` and less than `drawTo`
  // from the camera are drawn. Two nodes that meet at one distance make a level of detail: the
  // full model near the camera and a plainer one beyond.
  float drawFrom = 0.0f;
  float drawTo = std::numeric_limits<float>::infinity();
  // Plainer stand-ins for this node and what hangs below it, for drawing farther off, best first
  // (a model's levels of detail). They are no part of the tree and the renderer never draws them
  // from here: the instanced placement gives them copies of their own beyond a distance.
  std::vector<NodePtr> lods;
  HemisphereLightData hemisphere;
  DirectionalLightData directional;

  // Tree.
  void add(const NodePtr& child);  // re-parents: removes from the old parent first
  void remove(const NodePtr& child);
  void removeFromParent();
  void clear();
  Node* parent() const { return parent_; }
  const std::vector<NodePtr>& children() const { return children_; }

  // Depth-first search by name, this node first; nullptr when absent.
  Node* find(const std::string& name);
  NodePtr findShared(const std::string& name);
  void traverse(const std::function<void(Node&)>& fn);
  void traverse(const std::function<void(const Node&)>& fn) const;

  // Deep copy of the tree: new nodes that share geometry, materials and textures.
  NodePtr clone() const;

  // Transforms.
  glm::mat4 localMatrix() const;
  glm::mat4 worldMatrix() const;  // walks up the parents
  glm::vec3 worldPosition() const;
  void lookAt(const glm::vec3& target);  // sets `rotation` so that local +z faces the target

 private:
  Node* parent_ = nullptr;
  std::vector<NodePtr> children_;
};

struct Fog {
  bool enabled = false;
  glm::vec3 color{1.0f};  // linear
  float near = 1.0f;
  float far = 1000.0f;
};

// The root of what is drawn: a node tree plus a background fixed to the screen and fog.
struct Scene {
  NodePtr root = Node::group("scene");
  std::shared_ptr<Texture> background;  // drawn behind everything, stretched to the view
  glm::vec3 backgroundColor{0.0f};      // used when there is no background texture (linear)
  Fog fog;
};

// Perspective camera. `rotation`/`quaternion` come from lookAt; up is +y.
struct Camera {
  float fov = 62.0f;  // vertical, degrees
  float aspect = 1.0f;
  float near = 0.3f;
  float far = 1400.0f;
  glm::vec3 position{0.0f};
  glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};

  void lookAt(const glm::vec3& target);
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::vec3 forward() const;  // world direction the camera looks along
};

}  // namespace gfx
