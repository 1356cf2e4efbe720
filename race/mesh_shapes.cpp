// Vertex data for the generated shapes.
#include "race/mesh_shapes.h"

#include <cmath>
#include <cstdint>

namespace race::shapes {

namespace {

constexpr float kTau = 6.28318530717958647692f;

void addTriangle(gfx::Geometry& g, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  g.indices.insert(g.indices.end(), {a, b, c});
}

// A flat cap of the cylinder at height y, facing up (+1) or down (-1).
void addCap(gfx::Geometry& g, float radius, float y, int sides, float facing) {
  // Indices are offset by the vertices already present, so a cap can be appended after the wall.
  const auto centre = static_cast<std::uint32_t>(g.positions.size());
  g.positions.emplace_back(0.0f, y, 0.0f);
  g.normals.emplace_back(0.0f, facing, 0.0f);
  g.uvs.emplace_back(0.5f, 0.5f);
  // The rim's first point is repeated at the end with its own texture coordinates, so the last
  // triangle can use a + 1 without wrapping round.
  for (int i = 0; i <= sides; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
    g.positions.emplace_back(radius * std::sin(a), y, radius * std::cos(a));
    g.normals.emplace_back(0.0f, facing, 0.0f);
    g.uvs.emplace_back(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a));
  }
  for (int i = 0; i < sides; ++i) {
    const auto a = centre + 1 + static_cast<std::uint32_t>(i);
    // The angle runs from +z towards +x, counter-clockwise seen from above. The downward cap
    // reverses the order so that its front also faces outwards.
    if (facing > 0) {
      addTriangle(g, centre, a, a + 1);
    } else {
      addTriangle(g, centre, a + 1, a);
    }
  }
}

}  // namespace

// Builds a grid of (rings + 1) * (sides + 1) vertices from the +y pole down; 10 rings and 16 sides
// give 187. Each pole is a full row of coinciding points, so one triangle of each pair there has
// practically no area. Both counts must be at least 1.
std::shared_ptr<gfx::Geometry> sphere(float radius, int rings, int sides) {
  auto g = std::make_shared<gfx::Geometry>();
  for (int r = 0; r <= rings; ++r) {
    const float polar = kTau / 2.0f * static_cast<float>(r) / static_cast<float>(rings);
    for (int i = 0; i <= sides; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
      const glm::vec3 n(std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a));
      g->positions.push_back(n * radius);
      g->normals.push_back(n);
      g->uvs.emplace_back(static_cast<float>(i) / static_cast<float>(sides),
                          1.0f - static_cast<float>(r) / static_cast<float>(rings));
    }
  }
  const auto stride = static_cast<std::uint32_t>(sides + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
      // `b` lies straight below `a` in the next row; this order turns the front faces outwards.
      const std::uint32_t a = r * stride + i, b = a + stride;
      addTriangle(*g, a, b, a + 1);
      addTriangle(*g, a + 1, b, b + 1);
    }
  }
  return g;
}

std::shared_ptr<gfx::Geometry> cylinder(float radiusTop, float radiusBottom, float height, int sides, bool openEnded) {
  auto g = std::make_shared<gfx::Geometry>();
  const float half = height / 2.0f;
  // Tilts the wall normals to match the taper: a cone of radius 0.32 and height 1.6 has slope 0.2,
  // so its normals lean slightly towards the tip. The height must not be zero.
  const float slope = (radiusBottom - radiusTop) / height;
  for (int row = 0; row <= 1; ++row) {
    const float y = row == 0 ? half : -half;
    const float r = row == 0 ? radiusTop : radiusBottom;
    for (int i = 0; i <= sides; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
      g->positions.emplace_back(r * std::sin(a), y, r * std::cos(a));
      g->normals.push_back(glm::normalize(glm::vec3(std::sin(a), slope, std::cos(a))));
      g->uvs.emplace_back(static_cast<float>(i) / static_cast<float>(sides), row == 0 ? 1.0f : 0.0f);
    }
  }
  const auto stride = static_cast<std::uint32_t>(sides + 1);
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
    const std::uint32_t a = i, b = i + stride, c = i + stride + 1, d = i + 1;
    // At a radius of 0 that end's points coincide and this triangle would have no area, so a cone
    // keeps one triangle per side. The tip still has a vertex per side, each with its own normal.
    if (radiusTop > 0.0f) addTriangle(*g, a, b, d);
    if (radiusBottom > 0.0f) addTriangle(*g, b, c, d);
  }
  if (!openEnded) {
    // Caps bring their own vertices, because the rim needs normals along y here and outward ones
    // on the wall. An end of radius 0 gets none.
    if (radiusTop > 0.0f) addCap(*g, radiusTop, half, sides, 1.0f);
    if (radiusBottom > 0.0f) addCap(*g, radiusBottom, -half, sides, -1.0f);
  }
  return g;
}

std::shared_ptr<gfx::Geometry> cone(float radius, float height, int sides, bool openEnded) {
  return cylinder(0.0f, radius, height, sides, openEnded);
}

std::shared_ptr<gfx::Geometry> box(float size) {
  auto g = std::make_shared<gfx::Geometry>();
  const float h = size / 2.0f;
  // Each face: its normal and two in-face axes (u right, v up as seen from outside).
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    // Four vertices per face, 24 in all: corners are not shared, so each face keeps its flat
    // normal and a full 0 to 1 texture square.
    const auto base = static_cast<std::uint32_t>(g->positions.size());
    for (int k = 0; k < 4; ++k) {
      // k runs round the face through (0,0), (1,0), (1,1), (0,1), counter-clockwise from outside.
      // For size 2, the +x face starts at (1, -1, 1).
      const float u = (k == 1 || k == 2) ? 1.0f : 0.0f;
      const float v = (k >= 2) ? 1.0f : 0.0f;
      g->positions.push_back((f[0] + f[1] * (2 * u - 1) + f[2] * (2 * v - 1)) * h);
      g->normals.push_back(f[0]);
      g->uvs.emplace_back(u, v);
    }
    addTriangle(*g, base, base + 1, base + 2);
    addTriangle(*g, base, base + 2, base + 3);
  }
  return g;
}

std::shared_ptr<gfx::Geometry> circle(float radius, int segments) {
  auto g = std::make_shared<gfx::Geometry>();
  g->positions.emplace_back(0.0f, 0.0f, 0.0f);
  g->normals.emplace_back(0.0f, 0.0f, 1.0f);
  g->uvs.emplace_back(0.5f, 0.5f);
  for (int i = 0; i <= segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    g->positions.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0f);
    g->normals.emplace_back(0.0f, 0.0f, 1.0f);
    g->uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
  }
  // A fan round vertex 0, counter-clockwise seen from +z; the repeated last rim point closes it.
  for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(segments); ++i) addTriangle(*g, 0, i, i + 1);
  return g;
}

std::shared_ptr<gfx::Geometry> plane(float width, float height) {
  auto g = std::make_shared<gfx::Geometry>();
  const float w = width / 2.0f, h = height / 2.0f;
  g->positions = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
  g->normals.assign(4, glm::vec3(0, 0, 1));
  g->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  g->indices = {0, 1, 2, 0, 2, 3};
  return g;
}

std::shared_ptr<gfx::Geometry> pointCloud(int count) {
  auto g = std::make_shared<gfx::Geometry>();
  // The same -50 at which KartView parks dead particles, so nothing shows before the first birth.
  // `count` must match the array of lives stepped with it, as both are read by the same index.
  g->positions.assign(static_cast<std::size_t>(count), glm::vec3(0.0f, -50.0f, 0.0f));
  g->dynamic = true;
  return g;
}

}  // namespace race::shapes
