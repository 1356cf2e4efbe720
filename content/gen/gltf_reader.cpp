/*
 * Loads a binary glTF file through tinygltf and walks its scene to answer questions about
 * geometry. forEachNode drives both queries, handing each node's world matrix to a callback that
 * moves the mesh positions with it. The bounds come from the minimum and maximum the accessors
 * declare, while the triangles are read from the buffers themselves. After a failed load the walk
 * visits nothing, so the triangle list is empty. The tinygltf and stb_image implementations are
 * compiled here, so the implementation macro for tinygltf must not be defined in another source
 * file of the same program.
 */
#include "content/gen/gltf_reader.h"

#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <tiny_gltf.h>

namespace content {
namespace {

// Multiplying the parent's matrix on the left applies the node's own transform first: a child
// moved by 3 under a parent moved by 2 on the same axis ends up at 5. The callback gets the
// parent's index, -1 for a root. An index outside the node list is skipped.
void visitNode(const tinygltf::Model& model, int index, const glm::mat4& parentWorld, int parent,
               const std::function<void(const tinygltf::Node&, const glm::mat4&, int)>& visit) {
  if (index < 0 || index >= static_cast<int>(model.nodes.size())) return;
  const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
  const glm::mat4 world = parentWorld * localTransform(node);
  visit(node, world, parent);
  for (int child : node.children) visitNode(model, child, world, index, visit);
}

// Reads element `i` of a float accessor with `components` values per element.
glm::vec4 readFloat(const tinygltf::Model& model, const tinygltf::Accessor& accessor, std::size_t i, int components) {
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
  // A stride of 0 means tightly packed elements. Three floats then take 12 bytes, so element 2
  // starts 24 bytes after the accessor's start; interleaved data gives its own step.
  const std::size_t stride = view.byteStride != 0 ? view.byteStride : sizeof(float) * components;
  const std::size_t at = view.byteOffset + accessor.byteOffset + i * stride;
  glm::vec4 out(0.0f);
  std::memcpy(&out[0], &buffer.data[at], sizeof(float) * static_cast<std::size_t>(components));
  return out;
}

std::uint32_t readIndex(const tinygltf::Model& model, const tinygltf::Accessor& accessor, std::size_t i) {
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
  const std::size_t size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
  const std::size_t at = view.byteOffset + accessor.byteOffset + i * size;
  // Only the component's size is copied, so the value starts at zero to keep the upper bytes clear
  // for 8-bit and 16-bit indices.
  std::uint32_t value = 0;
  std::memcpy(&value, &buffer.data[at], size);  // little-endian
  return value;
}

// Multiplies the material's base colour factor by the nearest texel. Without a material the result
// is white, and without a usable image it is the factor alone. `emissive` is set from the presence
// of an emissive texture, whatever its emissive factor.
glm::vec3 sampleTexture(const tinygltf::Model& model, int materialIndex, glm::vec2 uv, bool& emissive) {
  emissive = false;
  if (materialIndex < 0) return glm::vec3(1.0f);
  const tinygltf::Material& material = model.materials[static_cast<std::size_t>(materialIndex)];
  emissive = material.emissiveTexture.index >= 0;
  const auto& factor = material.pbrMetallicRoughness.baseColorFactor;
  glm::vec3 colour(static_cast<float>(factor[0]), static_cast<float>(factor[1]), static_cast<float>(factor[2]));
  const int textureIndex = material.pbrMetallicRoughness.baseColorTexture.index;
  if (textureIndex < 0) return colour;
  const int source = model.textures[static_cast<std::size_t>(textureIndex)].source;
  if (source < 0) return colour;
  const tinygltf::Image& image = model.images[static_cast<std::size_t>(source)];
  if (image.width <= 0 || image.height <= 0 || image.image.empty()) return colour;
  // A coordinate of exactly 1.0 would land one past the edge: on a 512-pixel-wide image it gives
  // 512, which the clamp brings back to 511. Coordinates outside 0 to 1 take the edge texel and do
  // not repeat.
  const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(image.width)), 0, image.width - 1);
  const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(image.height)), 0, image.height - 1);
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * static_cast<std::size_t>(image.component);
  for (int c = 0; c < 3; ++c) colour[c] *= static_cast<float>(image.image[at + c]) / 255.0f;
  return colour;
}

}  // namespace

// A full matrix wins over the separate parts; glTF and glm both store it column by column, so it
// is copied straight through. Otherwise the result is translation * rotation * scale, which scales
// a point first and moves it last. Parts the node leaves out count as identity.
glm::mat4 localTransform(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  glm::mat4 m(1.0f);
  if (node.translation.size() == 3) {
    m[3] = glm::vec4(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                     static_cast<float>(node.translation[2]), 1.0f);
  }
  if (node.rotation.size() == 4) {
    // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first.
    const glm::quat q(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
    m = m * glm::mat4_cast(q);
  }
  if (node.scale.size() == 3) {
    m = m * glm::mat4(glm::vec4(static_cast<float>(node.scale[0]), 0, 0, 0),
                      glm::vec4(0, static_cast<float>(node.scale[1]), 0, 0),
                      glm::vec4(0, 0, static_cast<float>(node.scale[2]), 0), glm::vec4(0, 0, 0, 1));
  }
  return m;
}

GltfFile::GltfFile(const std::filesystem::path& path) : model_(std::make_unique<tinygltf::Model>()) {
  tinygltf::TinyGLTF loader;
  std::string warning;
  ok_ = loader.LoadBinaryFromFile(model_.get(), &error_, &warning, path.string());
  // forEachNode indexes the scene list directly, so a file without scenes has to count as failed.
  if (ok_ && model_->scenes.empty()) {
    ok_ = false;
    error_ = "no scene";
  }
}

GltfFile::~GltfFile() = default;

void GltfFile::forEachNode(const std::function<void(const tinygltf::Node&, const glm::mat4&, int)>& visit) const {
  if (!ok_) return;
  // tinygltf leaves defaultScene at -1 when the file names none; the first scene is used then.
  const int sceneIndex = model_->defaultScene >= 0 ? model_->defaultScene : 0;
  for (int root : model_->scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
    visitNode(*model_, root, glm::mat4(1.0f), -1, visit);
  }
}

Bounds GltfFile::accessorBounds() const {
  Bounds bounds;
  forEachNode([&](const tinygltf::Node& node, const glm::mat4& world, int) {
    if (node.mesh < 0) return;
    for (const tinygltf::Primitive& primitive : model_->meshes[static_cast<std::size_t>(node.mesh)].primitives) {
      const auto it = primitive.attributes.find("POSITION");
      if (it == primitive.attributes.end()) continue;
      const tinygltf::Accessor& accessor = model_->accessors[static_cast<std::size_t>(it->second)];
      if (accessor.minValues.size() != 3 || accessor.maxValues.size() != 3) continue;
      // Each bit of the corner number picks minimum or maximum on one axis: corner 5, binary 101,
      // takes maximum x, minimum y and maximum z. All eight are needed because a rotation can make
      // any of them the extreme one. For rotated nodes the box may be larger than the mesh itself.
      for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p;
        for (int axis = 0; axis < 3; ++axis) {
          const auto& source = (corner >> axis) & 1 ? accessor.maxValues : accessor.minValues;
          p[axis] = static_cast<float>(source[static_cast<std::size_t>(axis)]);
        }
        bounds.add(glm::vec3(world * glm::vec4(p, 1.0f)));
      }
    }
  });
  return bounds;
}

std::vector<RasterTriangle> GltfFile::triangles() const {
  std::vector<RasterTriangle> out;
  forEachNode([&](const tinygltf::Node& node, const glm::mat4& world, int) {
    if (node.mesh < 0) return;
    for (const tinygltf::Primitive& primitive : model_->meshes[static_cast<std::size_t>(node.mesh)].primitives) {
      const auto pos = primitive.attributes.find("POSITION");
      const auto tex = primitive.attributes.find("TEXCOORD_0");
      if (pos == primitive.attributes.end() || primitive.indices < 0) continue;
      const tinygltf::Accessor& positions = model_->accessors[static_cast<std::size_t>(pos->second)];
      const tinygltf::Accessor& indices = model_->accessors[static_cast<std::size_t>(primitive.indices)];
      // Indices left over after the last full triple are ignored, so seven indices give two
      // triangles.
      for (std::size_t i = 0; i + 2 < indices.count; i += 3) {
        RasterTriangle t;
        std::uint32_t first = 0;
        for (std::size_t k = 0; k < 3; ++k) {
          const std::uint32_t v = readIndex(*model_, indices, i + k);
          if (k == 0) first = v;
          t.p[k] = glm::vec3(world * glm::vec4(glm::vec3(readFloat(*model_, positions, v, 3)), 1.0f));
        }
        // Texture coordinates are optional; without them the texel at (0, 0) colours the face.
        glm::vec2 uv(0.0f);
        if (tex != primitive.attributes.end()) {
          uv = glm::vec2(readFloat(*model_, model_->accessors[static_cast<std::size_t>(tex->second)], first, 2));
        }
        t.colour = sampleTexture(*model_, primitive.material, uv, t.emissive);
        out.push_back(t);
      }
    }
  });
  return out;
}

}  // namespace content
