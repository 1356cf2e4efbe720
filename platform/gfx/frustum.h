// A view's frustum as six planes, and the sphere test that culls what lies wholly outside it.
#pragma once

#include <array>

#include <glm/glm.hpp>

namespace gfx {

using Planes = std::array<glm::vec4, 6>;

// The six clip planes of a view-projection matrix, normals pointing inwards.
inline Planes frustumPlanes(const glm::mat4& m) {
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Planes p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
  return p;
}

inline bool sphereOutside(const Planes& planes, const glm::vec3& center, float radius) {
  for (const auto& p : planes)
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return true;
  return false;
}

}  // namespace gfx
