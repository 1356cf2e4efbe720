// Reading glTF accessors into plain vectors, with every offset checked against its buffer, so
// that a damaged file yields an error instead of a read past the end. Float and normalized
// integer components are accepted; indices may be 8, 16 or 32 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gltf/tinygltf_config.h"

namespace gltf {

bool readVec3(const tinygltf::Model& model, int accessor, std::vector<glm::vec3>& out, std::string& problem);
bool readVec2(const tinygltf::Model& model, int accessor, std::vector<glm::vec2>& out, std::string& problem);
// Indices; every one must be below the vertex count checked later by the renderer.
bool readIndices(const tinygltf::Model& model, int accessor, std::vector<std::uint32_t>& out, std::string& problem);

// Turns strips and fans into a plain triangle list (making indices when there are none).
// False for modes that are not triangles (points, lines).
bool toTriangleList(int mode, std::size_t vertexCount, std::vector<std::uint32_t>& indices);

}  // namespace gltf
