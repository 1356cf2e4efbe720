/*
 * Turns the parsed glTF document into a tree of scene nodes. loadGlb parses the bytes and hands
 * the document to a SceneBuilder, whose build() picks the root nodes and walks down from them:
 * nodes ask for meshes, meshes for materials, materials for textures. Meshes, materials and
 * textures are stored by index, so a second request gets the first result, while a node may be
 * placed once only. Trouble found after parsing leaves out the part concerned without failing the
 * load; only a failed parse leaves the root null.
 */
#include "platform/gltf/glb_loader.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/gltf/accessor_reader.h"
#include "platform/gltf/gltf_parse.h"

namespace gltf {

namespace {

// Deepest level a node may sit at, counting the scene's roots as 0: depth 64 is still built, 65 is
// refused. The bound keeps the recursion in node() from exhausting the stack on a long chain of
// children.
constexpr int kMaxDepth = 64;

struct Primitive {
  std::shared_ptr<gfx::Geometry> geometry;
  std::shared_ptr<gfx::Material> material;
};

// Builds one tree from one document. It holds references to the document and the warnings string,
// so both must outlive it. placed_ is not cleared between calls, so a second build() on the same
// object would find its nodes already used.
class SceneBuilder {
 public:
  SceneBuilder(const tinygltf::Model& model, std::string& warnings) : m_(model), warnings_(warnings) {}

  gfx::NodePtr build();

 private:
  gfx::NodePtr node(int index, int depth);
  const std::vector<Primitive>& mesh(int index);
  std::shared_ptr<gfx::Material> material(int index, bool vertexColors);
  std::shared_ptr<gfx::Texture> texture(int index);
  void warn(const std::string& text) { warnings_ += text + "\n"; }

  const tinygltf::Model& m_;
  std::string& warnings_;
  std::unordered_set<int> placed_;
  // A map keeps its elements in place as it grows, so the reference that mesh() returns stays good
  // while other meshes are added.
  std::map<int, std::vector<Primitive>> meshes_;
  // Keyed by material index and by whether the geometry has vertex colours. That flag is stored on
  // the material, so one glTF material used both ways becomes two here.
  std::map<std::pair<int, bool>, std::shared_ptr<gfx::Material>> materials_;
  std::map<int, std::shared_ptr<gfx::Texture>> textures_;
};

gfx::NodePtr SceneBuilder::build() {
  auto root = gfx::Node::group();
  std::vector<int> roots;
  if (!m_.scenes.empty()) {
    // A default scene that is unset or out of range falls back to scene 0: with two scenes, a
    // default of 5 gives the first.
    const int s = m_.defaultScene >= 0 && m_.defaultScene < static_cast<int>(m_.scenes.size()) ? m_.defaultScene : 0;
    root->name = m_.scenes[static_cast<std::size_t>(s)].name;
    roots = m_.scenes[static_cast<std::size_t>(s)].nodes;
  } else {
    // No scene: every node that is nobody's child is a root.
    std::vector<bool> isChild(m_.nodes.size(), false);
    for (const auto& n : m_.nodes)
      for (int c : n.children)
        if (c >= 0 && c < static_cast<int>(isChild.size())) isChild[static_cast<std::size_t>(c)] = true;
    // If node 0 lists 1 and 2 as children, only 0 is left as a root. Nodes that form a closed ring
    // are all somebody's child, so a ring with no way in stays out of the tree.
    for (std::size_t i = 0; i < m_.nodes.size(); ++i)
      if (!isChild[i]) roots.push_back(static_cast<int>(i));
  }
  for (int r : roots)
    if (auto child = node(r, 0)) root->add(child);
  return root;
}

gfx::NodePtr SceneBuilder::node(int index, int depth) {
  if (index < 0 || index >= static_cast<int>(m_.nodes.size())) {
    warn("node " + std::to_string(index) + " does not exist");
    return nullptr;
  }
  // The insert both marks the node as placed and, by failing, catches one met before. This is what
  // ends a cycle: when 0 has child 1 and 1 has child 0, the second 0 is refused and 1 is left
  // without a child. The depth test comes first, so a node refused for its depth alone is not
  // marked and can still be placed by a shorter path.
  if (depth > kMaxDepth || !placed_.insert(index).second) {
    warn("node " + std::to_string(index) + " is used twice or nested too deep");
    return nullptr;
  }
  const tinygltf::Node& n = m_.nodes[static_cast<std::size_t>(index)];
  auto out = gfx::Node::group(n.name);

  glm::vec3 translation(0.0f), scale(1.0f);
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  if (n.matrix.size() == 16) {
    // glTF and glm both store matrices by column, so the sixteen numbers go over as they are. The
    // node takes position, rotation and scale only; skew and perspective are dropped.
    glm::dmat4 md = glm::make_mat4(n.matrix.data());
    glm::vec3 skew;
    glm::vec4 perspective;
    glm::decompose(glm::mat4(md), scale, rotation, translation, skew, perspective);
  } else {
    if (n.translation.size() == 3) translation = glm::vec3(glm::make_vec3(n.translation.data()));
    if (n.scale.size() == 3) scale = glm::vec3(glm::make_vec3(n.scale.data()));
    // glTF lists a quaternion as x, y, z, w, but this constructor takes w first: [0, 0, 0, 1] has
    // to become (1, 0, 0, 0), which is no rotation. It is normalized because mat4_cast expects
    // unit length.
    if (n.rotation.size() == 4)
      rotation = glm::normalize(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  }
  out->position = translation;
  out->scale = scale;
  out->rotationOrder = gfx::RotationOrder::XYZ;
  // The extraction must match the rotation order set just above; read in another order, the same
  // three angles would give a different rotation.
  glm::extractEulerAngleXYZ(glm::mat4_cast(rotation), out->rotation.x, out->rotation.y, out->rotation.z);

  if (n.mesh >= 0) {
    // The index may still lie past the end, so it is tested before the name is read; mesh() then
    // gives the warning and an empty list.
    const std::string meshName =
        n.mesh < static_cast<int>(m_.meshes.size()) ? m_.meshes[static_cast<std::size_t>(n.mesh)].name : "";
    for (const Primitive& p : mesh(n.mesh))
      out->add(gfx::Node::mesh(p.geometry, p.material, meshName.empty() ? n.name : meshName));
  }
  for (int c : n.children)
    if (auto child = node(c, depth + 1)) out->add(child);
  // Levels of detail (MSFT_lod): nodes outside the scene that stand in for this one far off. Each
  // may be used once only, like any node, so a list that names the node itself or its kin is cut.
  const auto lod = n.extensions.find("MSFT_lod");
  if (lod != n.extensions.end() && lod->second.Has("ids") && lod->second.Get("ids").IsArray()) {
    const tinygltf::Value& ids = lod->second.Get("ids");
    for (std::size_t k = 0; k < ids.ArrayLen(); ++k) {
      if (!ids.Get(static_cast<int>(k)).IsInt()) {
        warn("node " + std::to_string(index) + ": a level of detail that is not a node index");
        continue;
      }
      if (auto stand = node(ids.Get(static_cast<int>(k)).GetNumberAsInt(), depth + 1)) out->lods.push_back(stand);
    }
  }
  return out;
}

const std::vector<Primitive>& SceneBuilder::mesh(int index) {
  // The empty list goes in before anything is read, so a mesh that is missing or has no usable
  // primitive is remembered too and warns only once. The index must not be negative, which node()
  // sees to; only the upper bound is tested here.
  auto [it, fresh] = meshes_.try_emplace(index);
  if (!fresh) return it->second;
  if (index >= static_cast<int>(m_.meshes.size())) {
    warn("mesh " + std::to_string(index) + " does not exist");
    return it->second;
  }
  const tinygltf::Mesh& mesh = m_.meshes[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < mesh.primitives.size(); ++i) {
    const tinygltf::Primitive& p = mesh.primitives[i];
    const std::string where = "mesh \"" + mesh.name + "\" primitive " + std::to_string(i) + ": ";
    auto attribute = [&p](const char* name) {
      auto a = p.attributes.find(name);
      return a == p.attributes.end() ? -1 : a->second;
    };
    auto g = std::make_shared<gfx::Geometry>();
    std::string problem;
    if (!readVec3(m_, attribute("POSITION"), g->positions, problem) || g->positions.empty()) {
      warn(where + "no usable positions " + problem);
      continue;
    }
    const int normals = attribute("NORMAL"), uvs = attribute("TEXCOORD_0"), colors = attribute("COLOR_0");
    // Only positions are required. An absent optional attribute (-1) is passed over silently, and
    // an unreadable one costs a warning while the primitive is still drawn. Unreadable indices
    // drop the whole primitive, since they decide which vertices form triangles.
    if (normals >= 0 && !readVec3(m_, normals, g->normals, problem)) warn(where + "normals left out " + problem);
    if (uvs >= 0 && !readVec2(m_, uvs, g->uvs, problem)) warn(where + "texture coordinates left out " + problem);
    if (colors >= 0 && !readVec3(m_, colors, g->colors, problem)) warn(where + "colours left out " + problem);
    if (p.indices >= 0 && !readIndices(m_, p.indices, g->indices, problem)) {
      warn(where + "bad indices " + problem);
      continue;
    }
    // With 4 positions, index 3 passes and index 4 drops the primitive. A primitive without
    // indices has an empty list at this point and passes.
    if (std::any_of(g->indices.begin(), g->indices.end(),
                    [n = g->positions.size()](std::uint32_t i) { return i >= n; })) {
      warn(where + "indices point past the vertices");
      continue;
    }
    if (!toTriangleList(p.mode, g->positions.size(), g->indices)) {
      warn(where + "only triangles are drawn");
      continue;
    }
    it->second.push_back({g, material(p.material, !g->colors.empty())});
  }
  return it->second;
}

std::shared_ptr<gfx::Material> SceneBuilder::material(int index, bool vertexColors) {
  auto& slot = materials_[{index, vertexColors}];
  if (slot) return slot;
  slot = std::make_shared<gfx::Material>();
  gfx::Material& out = *slot;
  out.vertexColors = vertexColors;
  // A primitive without a material (-1), or with an index past the end, gets the default material.
  // It stays in its slot, so later primitives with the same key share it.
  if (index < 0 || index >= static_cast<int>(m_.materials.size())) return slot;
  const tinygltf::Material& mat = m_.materials[static_cast<std::size_t>(index)];
  out.name = mat.name;
  const auto& pbr = mat.pbrMetallicRoughness;
  if (pbr.baseColorFactor.size() == 4) {
    out.color = glm::vec3(glm::make_vec3(pbr.baseColorFactor.data()));
    out.opacity = static_cast<float>(pbr.baseColorFactor[3]);
  }
  out.map = texture(pbr.baseColorTexture.index);
  if (mat.emissiveFactor.size() == 3) out.emissive = glm::vec3(glm::make_vec3(mat.emissiveFactor.data()));
  out.emissiveMap = texture(mat.emissiveTexture.index);
  if (pbr.baseColorTexture.texCoord > 0 || mat.emissiveTexture.texCoord > 0)
    warn("material \"" + mat.name + "\": only the first texture coordinates are used");
  // The alpha of the base colour went into opacity whatever the mode; only BLEND marks the
  // material transparent, and only MASK sets a cutoff.
  if (mat.alphaMode == "BLEND") out.transparent = true;
  if (mat.alphaMode == "MASK") out.alphaTest = static_cast<float>(mat.alphaCutoff);
  if (mat.doubleSided) out.side = gfx::Side::Double;
  if (mat.extensions.count("KHR_materials_unlit")) out.kind = gfx::MaterialKind::Unlit;
  return slot;
}

std::shared_ptr<gfx::Texture> SceneBuilder::texture(int index) {
  if (index < 0) return nullptr;
  // The slot starts as null and stays null on every early return below, so later requests for a
  // bad texture get null without a second warning.
  auto [it, fresh] = textures_.try_emplace(index);
  if (!fresh) return it->second;
  if (index >= static_cast<int>(m_.textures.size())) {
    warn("texture " + std::to_string(index) + " does not exist");
    return nullptr;
  }
  const tinygltf::Texture& t = m_.textures[static_cast<std::size_t>(index)];
  if (t.source < 0 || t.source >= static_cast<int>(m_.images.size())) return nullptr;
  const tinygltf::Image& image = m_.images[static_cast<std::size_t>(t.source)];
  // The pixels must be tightly packed RGBA8: a 2 x 2 image has to hold exactly 16 bytes. An image
  // the parser left empty is caught here too. The cast on the width makes the whole product a
  // size_t rather than an int.
  if (image.image.empty() || image.component != 4 ||
      image.image.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    warn("image " + std::to_string(t.source) + " (" + image.uri + ") is missing; drawn without it");
    return nullptr;
  }
  auto out = std::make_shared<gfx::Texture>();
  out->width = image.width;
  out->height = image.height;
  // Copied, because the document is const here and is gone once loadGlb returns.
  out->rgba = image.image;
  out->flipY = false;  // glTF puts the first row of an image at v = 0
  out->srgb = true;
  out->repeat = true;
  if (t.sampler >= 0 && t.sampler < static_cast<int>(m_.samplers.size())) {
    const tinygltf::Sampler& s = m_.samplers[static_cast<std::size_t>(t.sampler)];
    // One flag covers both axes, so clamping needs both of them: S clamped with T repeating comes
    // out as repeat, and so does mirrored repeat.
    out->repeat = s.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE || s.wrapT != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    out->nearest = s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
    out->mipmaps = s.minFilter != TINYGLTF_TEXTURE_FILTER_NEAREST && s.minFilter != TINYGLTF_TEXTURE_FILTER_LINEAR;
  }
  it->second = out;
  return out;
}

}  // namespace

LoadedModel loadGlb(const platform::Bytes& bytes, std::string_view folder, const platform::ContentSource& content) {
  LoadedModel result;
  tinygltf::Model model;
  if (!parseGlb(bytes, folder, content, model, result.error, result.warnings)) return result;
  SceneBuilder builder(model, result.warnings);
  result.root = builder.build();
  return result;
}

}  // namespace gltf
