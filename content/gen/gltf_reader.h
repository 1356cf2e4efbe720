// Reads binary glTF files back for checking and picturing them: node transforms, the bounds their
// accessors declare, and flat-coloured triangles (texture colours sampled at each face's first
// vertex) for the software rasteriser.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/gen/model.h"
#include "content/gen/software_raster.h"

namespace tinygltf {
class Model;
class Node;
}  // namespace tinygltf

namespace content {

class GltfFile {
 public:
  // Loads a .glb with its external textures; on failure ok() is false and error() says why.
  explicit GltfFile(const std::filesystem::path& path);
  ~GltfFile();
  GltfFile(const GltfFile&) = delete;
  GltfFile& operator=(const GltfFile&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  const tinygltf::Model& gltf() const { return *model_; }

  // Every node of the default scene with its world transform, parents before children.
  void forEachNode(const std::function<void(const tinygltf::Node&, const glm::mat4&, int parent)>& visit) const;
  // Extents from the POSITION accessors' min/max, moved by their nodes' world transforms.
  Bounds accessorBounds() const;
  std::vector<RasterTriangle> triangles() const;

 private:
  std::unique_ptr<tinygltf::Model> model_;
  bool ok_ = false;
  std::string error_;
};

glm::mat4 localTransform(const tinygltf::Node& node);

}  // namespace content
