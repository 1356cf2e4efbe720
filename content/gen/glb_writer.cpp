/*
 * Turns a Model into the bytes of a .glb by growing two things side by side: a JSON document and
 * one binary buffer. The constructor sets up texture and materials, build() walks the node tree,
 * and each mesh's vertex data goes through addPrimitive, addAccessor and addView into the buffer.
 * The parts refer to each other by array index, so entries are appended and keep their place.
 * pack() runs last and joins both halves into the file.
 */
#include "content/gen/glb_writer.h"

#include <cstring>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace content {
namespace {

// Has to look at each mesh that addNode will write, plainer versions and children included: a glow
// mesh missed here would point at material 1 without that material existing.
bool usesGlow(const ModelNode& node) {
  if (!node.mesh.glow.empty()) return true;
  for (const Mesh& lod : node.lods)
    if (!lod.glow.empty()) return true;
  for (const ModelNode& child : node.children)
    if (usesGlow(child)) return true;
  return false;
}

using Json = nlohmann::json;

constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
// Nearest filtering keeps neighbouring palette colours from blending into each other at the edge
// of a swatch.
constexpr int kNearest = 9728;
constexpr int kClampToEdge = 33071;

class GlbBuilder {
 public:
  GlbBuilder(const Model& model, const std::vector<std::uint8_t>& palettePng) : model_(model) {
    json_["asset"] = {{"version", "2.0"}, {"generator", "skidlark content generator"}};
    json_["samplers"] = Json::array(
        {{{"magFilter", kNearest}, {"minFilter", kNearest}, {"wrapS", kClampToEdge}, {"wrapT", kClampToEdge}}});
    if (model.texture == TextureLink::External) {
      json_["images"] = Json::array({{{"uri", "Textures/colormap.png"}}});
    } else {
      // An embedded palette is the first thing in the buffer, at offset 0. The target stays 0
      // because glTF gives image data no buffer target.
      const int view = addView(palettePng.data(), palettePng.size(), 0);
      json_["images"] = Json::array({{{"bufferView", view}, {"mimeType", "image/png"}}});
    }
    json_["textures"] = Json::array({{{"sampler", 0}, {"source", 0}}});
    const Json pbr = {{"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}};
    // The order of this array matters: addMesh refers to the surface material as 0 and the glow
    // material as 1.
    json_["materials"] = Json::array({{{"name", model.name + "-surface"}, {"pbrMetallicRoughness", pbr}}});
    bool glow = false;
    for (const ModelNode& root : model.roots) glow = glow || usesGlow(root);
    if (glow) {
      // glTF's emissive factor defaults to black, so it is set to full for the palette colour to
      // shine unchanged.
      json_["materials"].push_back({{"name", model.name + "-glow"},
                                    {"pbrMetallicRoughness", pbr},
                                    {"emissiveTexture", {{"index", 0}}},
                                    {"emissiveFactor", {1.0, 1.0, 1.0}}});
    }
  }

  // Meant to run once per builder: nodes and meshes start over here, but buffer bytes, views and
  // accessors would be appended a second time. The byte length is noted before pack() pads the
  // buffer, so the binary chunk may be up to 3 bytes longer, which glTF allows.
  std::vector<std::uint8_t> build() {
    json_["nodes"] = Json::array();
    json_["meshes"] = Json::array();
    Json roots = Json::array();
    for (const ModelNode& root : model_.roots) roots.push_back(addNode(root));
    json_["scene"] = 0;
    json_["scenes"] = Json::array({{{"name", model_.name}, {"nodes", roots}}});
    if (!json_.contains("accessors")) json_["accessors"] = Json::array();
    json_["buffers"] = Json::array({{{"byteLength", bin_.size()}}});
    return pack();
  }

 private:
  // Appends a block to the buffer and returns the index of its view. Each block starts on a
  // multiple of 4, as float and 32-bit index accessors require: after three 16-bit indices at
  // offset 96 the buffer ends at 102, so the next block gets 2 bytes of padding and starts at 104.
  int addView(const void* data, std::size_t bytes, int target) {
    while (bin_.size() % 4 != 0) bin_.push_back(0);
    const std::size_t offset = bin_.size();
    bin_.resize(offset + bytes);
    std::memcpy(bin_.data() + offset, data, bytes);
    Json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
    if (target != 0) view["target"] = target;
    json_["bufferViews"].push_back(view);
    return static_cast<int>(json_["bufferViews"].size()) - 1;
  }

  int addAccessor(int view, int componentType, std::size_t count, const char* type) {
    json_["accessors"].push_back(
        {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return static_cast<int>(json_["accessors"].size()) - 1;
  }

  // Writes a triangle list as indexed geometry. Two vertices merge when position, normal and
  // texture coordinate are all equal, so a flat quad of 6 vertices in one colour becomes 4
  // vertices and 6 indices. Callers skip empty lists, so the starting values of lo and hi are
  // always replaced.
  Json addPrimitive(const std::vector<Vertex>& triangles, int material) {
    // Merge identical vertices; flat shading keeps most faces apart, but quads share two.
    std::map<std::vector<float>, std::uint32_t> seen;
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint32_t> indices;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Vertex& v : triangles) {
      std::vector<float> key = {v.position.x, v.position.y, v.position.z, v.normal.x,
                                v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
      // The map's size before the insertion is the next free index; for a vertex seen before,
      // emplace leaves the stored index as it was.
      auto [it, fresh] = seen.emplace(std::move(key), static_cast<std::uint32_t>(seen.size()));
      if (fresh) {
        positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
        normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
        uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
      }
      indices.push_back(it->second);
    }
    const std::size_t count = seen.size();
    const int pos = addAccessor(addView(positions.data(), positions.size() * 4, kArrayBuffer), kFloat, count, "VEC3");
    // glTF requires these bounds on position accessors, and GltfFile::accessorBounds() reads them
    // back.
    json_["accessors"][pos]["min"] = {lo.x, lo.y, lo.z};
    json_["accessors"][pos]["max"] = {hi.x, hi.y, hi.z};
    const int nor = addAccessor(addView(normals.data(), normals.size() * 4, kArrayBuffer), kFloat, count, "VEC3");
    const int tex = addAccessor(addView(uvs.data(), uvs.size() * 4, kArrayBuffer), kFloat, count, "VEC2");
    int idx = 0;
    // With 65535 vertices the highest index is 65534, which leaves out 65535, the value glTF
    // reserves for primitive restart. One vertex more and the indices take 32 bits.
    if (count <= 0xffff) {
      std::vector<std::uint16_t> shortIndices(indices.begin(), indices.end());
      idx = addAccessor(addView(shortIndices.data(), shortIndices.size() * 2, kElementArrayBuffer), kUnsignedShort,
                        indices.size(), "SCALAR");
    } else {
      idx = addAccessor(addView(indices.data(), indices.size() * 4, kElementArrayBuffer), kUnsignedInt, indices.size(),
                        "SCALAR");
    }
    return {{"attributes", {{"POSITION", pos}, {"NORMAL", nor}, {"TEXCOORD_0", tex}}},
            {"indices", idx},
            {"material", material}};
  }

  int addMesh(const std::string& name, const Mesh& mesh) {
    Json primitives = Json::array();
    if (!mesh.surface.empty()) primitives.push_back(addPrimitive(mesh.surface, 0));
    if (!mesh.glow.empty()) primitives.push_back(addPrimitive(mesh.glow, 1));
    json_["meshes"].push_back({{"name", name}, {"primitives", primitives}});
    return static_cast<int>(json_["meshes"].size()) - 1;
  }

  // Takes its index before adding anything else, so a parent comes before its plainer versions and
  // children: a node at 3 with two plainer versions has them at 4 and 5, and its first child at 6.
  // The node is looked up by index each time because a reference into the array could dangle once
  // it grows.
  int addNode(const ModelNode& node) {
    const int index = static_cast<int>(json_["nodes"].size());
    json_["nodes"].push_back({{"name", node.name}});
    if (node.translation != glm::vec3(0.0f)) {
      json_["nodes"][index]["translation"] = {node.translation.x, node.translation.y, node.translation.z};
    }
    if (!node.mesh.empty()) json_["nodes"][index]["mesh"] = addMesh(node.name, node.mesh);
    // Each plainer version is a node of its own outside the scene, which the full node names
    // through MSFT_lod; a reader that does not know the extension shows the full mesh.
    Json lods = Json::array();
    for (std::size_t k = 0; k < node.lods.size(); ++k) {
      const std::string name = node.name + "-lod" + std::to_string(k + 1);
      Json lod = {{"name", name}, {"mesh", addMesh(name, node.lods[k])}};
      // The plainer version is not a child of the full node, so it needs the same offset to stand
      // in the same place.
      if (json_["nodes"][index].contains("translation")) lod["translation"] = json_["nodes"][index]["translation"];
      json_["nodes"].push_back(lod);
      lods.push_back(json_["nodes"].size() - 1);
    }
    if (!lods.empty()) {
      json_["nodes"][index]["extensions"]["MSFT_lod"]["ids"] = lods;
      json_["extensionsUsed"] = Json::array({"MSFT_lod"});
    }
    if (!node.children.empty()) {
      Json children = Json::array();
      for (const ModelNode& child : node.children) children.push_back(addNode(child));
      json_["nodes"][index]["children"] = children;
    }
    return index;
  }

  // Lays out the 12-byte header, then the JSON and binary chunks, each behind 8 bytes of length
  // and type. Chunks must end on a multiple of 4; JSON is filled up with spaces so that it still
  // parses. Padding comes first because the lengths written below include it.
  std::vector<std::uint8_t> pack() {
    std::string text = json_.dump();
    while (text.size() % 4 != 0) text.push_back(' ');
    while (bin_.size() % 4 != 0) bin_.push_back(0);
    std::vector<std::uint8_t> out;
    auto put32 = [&out](std::uint32_t v) {
      // Lowest byte first, as glTF demands, whatever the byte order of the machine.
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put32(0x46546C67);  // "glTF"
    put32(2);
    put32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin_.size()));
    put32(static_cast<std::uint32_t>(text.size()));
    put32(0x4E4F534A);  // "JSON"
    out.insert(out.end(), text.begin(), text.end());
    put32(static_cast<std::uint32_t>(bin_.size()));
    put32(0x004E4942);  // "BIN\0"
    out.insert(out.end(), bin_.begin(), bin_.end());
    return out;
  }

  const Model& model_;
  Json json_ = {{"bufferViews", Json::array()}, {"accessors", Json::array()}};
  std::vector<std::uint8_t> bin_;
};

}  // namespace

std::vector<std::uint8_t> writeGlb(const Model& model, const std::vector<std::uint8_t>& palettePng) {
  return GlbBuilder(model, palettePng).build();
}

}  // namespace content
