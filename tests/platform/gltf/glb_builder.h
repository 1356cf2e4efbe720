// Writes small binary glTF files for the loader tests: JSON chunk and binary chunk laid out by
// hand, so the tests do not depend on the library that reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/app/content_source.h"

namespace gltf::testing {

// A PNG of one colour.
platform::Bytes solidPng(int width, int height, glm::u8vec4 color);

class GlbBuilder {
 public:
  GlbBuilder();

  // A mesh of one primitive per material given (each primitive gets a copy of the triangle).
  int addMesh(const std::string& name, const std::vector<int>& materials, bool withUvs = true);
  int addMaterial(const std::string& name, glm::vec4 color, int texture = -1, bool unlit = false);
  int addEmbeddedImage(const platform::Bytes& png);
  int addExternalImage(const std::string& uri);
  int addTexture(int image, bool nearest = false);
  int addNode(const std::string& name, int mesh = -1, glm::vec3 translation = glm::vec3(0.0f),
              glm::quat rotation = glm::quat(1, 0, 0, 0), glm::vec3 scale = glm::vec3(1.0f));
  int addMatrixNode(const std::string& name, const glm::mat4& matrix);
  void addChild(int parent, int child);
  void setRoots(const std::vector<int>& roots);

  platform::Bytes build() const;

  nlohmann::json doc;  // open for tests that damage it on purpose

 private:
  int addView(const void* data, std::size_t bytes);
  int addAccessor(int view, int componentType, std::size_t count, const std::string& type);

  std::vector<std::uint8_t> bin_;
};

}  // namespace gltf::testing
