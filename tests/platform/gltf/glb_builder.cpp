/*
 * Assembles a glTF document as JSON next to one growing binary buffer, then packs both into a GLB
 * container. The add functions append an entry and return its index, which later calls take as a
 * reference, so images come before textures, textures before materials, and materials before
 * meshes and nodes. Nodes stay unreachable until they are linked as children or set as roots.
 * Indices are not checked, which lets tests describe broken files. Building works on copies, so a
 * builder can be changed and built again.
 */
#include "glb_builder.h"

#include <cstring>

#include "platform/gfx/image.h"

namespace gltf::testing {

platform::Bytes solidPng(int width, int height, glm::u8vec4 color) {
  return gfx::encodePng(gfx::Image::filled(width, height, color));
}

GlbBuilder::GlbBuilder() {
  // Scene 0 exists from the start with an empty node list. Images, textures and samplers have no
  // entry here; their arrays appear with the first element pushed.
  doc = {{"asset", {{"version", "2.0"}}},
         {"scene", 0},
         {"scenes", {{{"nodes", nlohmann::json::array()}}}},
         {"nodes", nlohmann::json::array()},
         {"meshes", nlohmann::json::array()},
         {"materials", nlohmann::json::array()},
         {"accessors", nlohmann::json::array()},
         {"bufferViews", nlohmann::json::array()}};
}

// Pads before appending, so every view starts on a multiple of four, as float and 32-bit data
// need. After 70 bytes, for example, two zeros are added and the next view starts at 72.
int GlbBuilder::addView(const void* data, std::size_t bytes) {
  while (bin_.size() % 4) bin_.push_back(0);
  const std::size_t offset = bin_.size();
  bin_.resize(offset + bytes);
  std::memcpy(bin_.data() + offset, data, bytes);
  doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
  return static_cast<int>(doc["bufferViews"].size()) - 1;
}

// Without a byteOffset the accessor starts at the beginning of its view. The count is not compared
// with the view's size.
int GlbBuilder::addAccessor(int view, int componentType, std::size_t count, const std::string& type) {
  doc["accessors"].push_back(
      {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
  return static_cast<int>(doc["accessors"].size()) - 1;
}

int GlbBuilder::addMesh(const std::string& name, const std::vector<int>& materials, bool withUvs) {
  const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  const float uvs[] = {0, 0, 1, 0, 0, 1};
  // The fourth value only fills the view up to 8 bytes; the accessor below counts three.
  const std::uint16_t indices[] = {0, 1, 2, 0};  // padded to four bytes
  nlohmann::json primitives = nlohmann::json::array();
  for (int material : materials) {
    // Braced lists are evaluated from left to right, so the first primitive with texture
    // coordinates gets accessor 0 for positions, 1 for normals, 2 for texture coordinates and 3
    // for indices. The damaged-file tests rely on these numbers.
    nlohmann::json attributes = {{"POSITION", addAccessor(addView(positions, sizeof positions), 5126, 3, "VEC3")},
                                 {"NORMAL", addAccessor(addView(normals, sizeof normals), 5126, 3, "VEC3")}};
    // glTF requires the bounds on position accessors; these are the triangle's own.
    doc["accessors"][attributes["POSITION"].get<int>()]["min"] = {0, 0, 0};
    doc["accessors"][attributes["POSITION"].get<int>()]["max"] = {1, 1, 0};
    if (withUvs) attributes["TEXCOORD_0"] = addAccessor(addView(uvs, sizeof uvs), 5126, 3, "VEC2");
    nlohmann::json primitive = {{"attributes", attributes},
                                {"indices", addAccessor(addView(indices, sizeof indices), 5123, 3, "SCALAR")}};
    // A negative index leaves the key out, which in glTF means the default material.
    if (material >= 0) primitive["material"] = material;
    primitives.push_back(primitive);
  }
  doc["meshes"].push_back({{"name", name}, {"primitives", primitives}});
  return static_cast<int>(doc["meshes"].size()) - 1;
}

int GlbBuilder::addMaterial(const std::string& name, glm::vec4 color, int texture, bool unlit) {
  nlohmann::json pbr = {{"baseColorFactor", {color.r, color.g, color.b, color.a}}};
  if (texture >= 0) pbr["baseColorTexture"] = {{"index", texture}};
  nlohmann::json material = {{"name", name}, {"pbrMetallicRoughness", pbr}};
  if (unlit) material["extensions"] = {{"KHR_materials_unlit", nlohmann::json::object()}};
  doc["materials"].push_back(material);
  return static_cast<int>(doc["materials"].size()) - 1;
}

int GlbBuilder::addEmbeddedImage(const platform::Bytes& png) {
  doc["images"].push_back({{"bufferView", addView(png.data(), png.size())}, {"mimeType", "image/png"}});
  return static_cast<int>(doc["images"].size()) - 1;
}

int GlbBuilder::addExternalImage(const std::string& uri) {
  doc["images"].push_back({{"uri", uri}});
  return static_cast<int>(doc["images"].size()) - 1;
}

int GlbBuilder::addTexture(int image, bool nearest) {
  nlohmann::json texture = {{"source", image}};
  if (nearest) {
    // 9728 is GL_NEAREST. Each such texture gets a sampler of its own; the others name none.
    doc["samplers"].push_back({{"magFilter", 9728}, {"minFilter", 9728}});
    texture["sampler"] = doc["samplers"].size() - 1;
  }
  doc["textures"].push_back(texture);
  return static_cast<int>(doc["textures"].size()) - 1;
}

int GlbBuilder::addNode(const std::string& name, int mesh, glm::vec3 t, glm::quat r, glm::vec3 s) {
  // glTF stores quaternions as x, y, z, w, whereas the glm constructor takes w first.
  nlohmann::json node = {
      {"name", name}, {"translation", {t.x, t.y, t.z}}, {"rotation", {r.x, r.y, r.z, r.w}}, {"scale", {s.x, s.y, s.z}}};
  if (mesh >= 0) node["mesh"] = mesh;
  doc["nodes"].push_back(node);
  return static_cast<int>(doc["nodes"].size()) - 1;
}

int GlbBuilder::addMatrixNode(const std::string& name, const glm::mat4& m) {
  nlohmann::json matrix = nlohmann::json::array();
  // Both glm and glTF go column by column, so the translation ends up in elements 12 to 14.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) matrix.push_back(m[c][r]);
  doc["nodes"].push_back({{"name", name}, {"matrix", matrix}});
  return static_cast<int>(doc["nodes"].size()) - 1;
}

void GlbBuilder::addChild(int parent, int child) { doc["nodes"][parent]["children"].push_back(child); }

void GlbBuilder::setRoots(const std::vector<int>& roots) { doc["scenes"][0]["nodes"] = roots; }

platform::Bytes GlbBuilder::build() const {
  nlohmann::json json = doc;
  std::vector<std::uint8_t> bin = bin_;
  while (bin.size() % 4) bin.push_back(0);
  // The buffer's length is only known now, after the final padding, so it is written into the
  // copy.
  json["buffers"] = {{{"byteLength", bin.size()}}};
  std::string text = json.dump();
  while (text.size() % 4) text += ' ';
  platform::Bytes out;
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(0x46546C67);  // "glTF"
  u32(2);
  // The total covers the 12-byte header, two 8-byte chunk headers and both padded chunks: 400
  // bytes of JSON and 120 of data make 548.
  u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
  u32(static_cast<std::uint32_t>(text.size()));
  u32(0x4E4F534A);  // "JSON"
  out.insert(out.end(), text.begin(), text.end());
  u32(static_cast<std::uint32_t>(bin.size()));
  u32(0x004E4942);  // "BIN\0"
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

}  // namespace gltf::testing
