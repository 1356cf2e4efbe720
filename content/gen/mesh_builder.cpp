/*
 * Turns simple solids into flat lists of coloured triangles. Boxes and chamfered boxes become
 * prisms, prisms and cylinders become two rings joined by loft(), and cones and spheres make their
 * faces directly. All of them end in triangle(), which transforms the points, and emit(), which
 * orients and stores them. Colour, glow and the top transform are read at that moment, so paint(),
 * glow() and push() must come before the solids they affect.
 */
#include "content/gen/mesh_builder.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

namespace content {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

glm::vec3 fromProfile(Axis axis, glm::vec2 uv, float depth) {
  switch (axis) {
    case Axis::X: return {depth, uv.y, uv.x};
    case Axis::Y: return {uv.x, depth, uv.y};
    case Axis::Z: return {uv.x, uv.y, depth};
  }
  return {};
}

// Two unit vectors perpendicular to `dir` and to each other.
void basisAround(glm::vec3 dir, glm::vec3& u, glm::vec3& v) {
  // A helper nearly parallel to dir would give a cross product close to zero, which cannot be
  // normalised reliably, so steep directions switch from the y axis to the x axis.
  const glm::vec3 helper = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  u = glm::normalize(glm::cross(helper, dir));
  v = glm::cross(dir, u);
}

}  // namespace

glm::mat4 translate(glm::vec3 t) { return glm::translate(glm::mat4(1.0f), t); }
glm::mat4 rotateX(float radians) { return glm::rotate(glm::mat4(1.0f), radians, glm::vec3(1, 0, 0)); }
glm::mat4 rotateY(float radians) { return glm::rotate(glm::mat4(1.0f), radians, glm::vec3(0, 1, 0)); }
glm::mat4 rotateZ(float radians) { return glm::rotate(glm::mat4(1.0f), radians, glm::vec3(0, 0, 1)); }
glm::mat4 scale(glm::vec3 s) { return glm::scale(glm::mat4(1.0f), s); }

MeshBuilder::MeshBuilder(const Palette& palette) : palette_(palette), uv_(palette.uv("white")) {
  stack_.push_back(glm::mat4(1.0f));
}

MeshBuilder& MeshBuilder::paint(std::string_view colour) {
  uv_ = palette_.uv(colour);
  return *this;
}

MeshBuilder& MeshBuilder::glow(bool on) {
  glow_ = on;
  return *this;
}

// Multiplying on the right applies the newest transform to a point first and the enclosing ones
// after it, so nested parts move with their parent.
void MeshBuilder::push(const glm::mat4& transform) { stack_.push_back(stack_.back() * transform); }

void MeshBuilder::pop() {
  if (stack_.size() <= 1) throw std::logic_error("transform stack underflow");
  stack_.pop_back();
}

glm::vec3 MeshBuilder::apply(glm::vec3 p) const { return glm::vec3(stack_.back() * glm::vec4(p, 1.0f)); }

// Takes points that are already transformed, `inside` included. If the normal points towards
// `inside`, two corners are swapped and the normal flipped, so callers may pass corners in either
// order and mirroring transforms still face outwards.
void MeshBuilder::emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;  // degenerate (a collapsed cone tip)
  n /= len;
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  auto& list = glow_ ? mesh_.glow : mesh_.surface;
  list.push_back({a, n, uv_});
  list.push_back({b, n, uv_});
  list.push_back({c, n, uv_});
}

void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  emit(apply(a), apply(b), apply(c), apply(inside));
}

void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
  triangle(a, b, c, inside);
  triangle(a, c, d, inside);
}

// Both rings need the same number of points in matching order, since ringB is indexed by ringA's
// size. Each end is closed by a fan around its average point, which needs a convex outline.
void MeshBuilder::loft(const std::vector<glm::vec3>& ringA, const std::vector<glm::vec3>& ringB, glm::vec3 inside) {
  const std::size_t n = ringA.size();
  glm::vec3 centreA(0.0f), centreB(0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    centreA += ringA[i] / static_cast<float>(n);
    centreB += ringB[i] / static_cast<float>(n);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    quad(ringA[i], ringA[j], ringB[j], ringB[i], inside);
    triangle(centreA, ringA[i], ringA[j], inside);
    triangle(centreB, ringB[i], ringB[j], inside);
  }
}

void MeshBuilder::box(glm::vec3 min, glm::vec3 max) {
  prism({{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}}, Axis::Z, min.z, max.z);
}

void MeshBuilder::prism(const std::vector<glm::vec2>& profile, Axis axis, float from, float to, glm::vec2 taper,
                        glm::vec2 shift) {
  glm::vec2 centre(0.0f);
  for (const glm::vec2& p : profile) centre += p / static_cast<float>(profile.size());
  std::vector<glm::vec3> near, far;
  for (const glm::vec2& p : profile) {
    near.push_back(fromProfile(axis, p, from));
    // Taper works about the profile's centre before the shift: with the centre at 0, a point at
    // 0.2, taper 0.5 and shift 0.1 end at 0.2.
    far.push_back(fromProfile(axis, centre + (p - centre) * taper + shift, to));
  }
  // Halfway between the two end centres, shift included, so the point stays within a skewed prism.
  const glm::vec3 inside = (fromProfile(axis, centre, from) + fromProfile(axis, centre + shift, to)) * 0.5f;
  loft(near, far, inside);
}

void MeshBuilder::chamferBox(glm::vec3 min, glm::vec3 max, Axis axis, float bevel, glm::vec2 taper) {
  // Indices of the components that serve as u, v and depth; they must agree with fromProfile().
  int u = 0, v = 1, w = 2;
  if (axis == Axis::X) u = 2, v = 1, w = 0;
  if (axis == Axis::Y) u = 0, v = 2, w = 1;
  const float u0 = min[u], u1 = max[u], v0 = min[v], v1 = max[v];
  // The cap keeps opposite corners from crossing: a side of 0.1 limits the bevel to 0.049, leaving
  // a flat of 0.002.
  const float b = std::min(bevel, 0.49f * std::min(u1 - u0, v1 - v0));
  prism(
      {{u0 + b, v0}, {u1 - b, v0}, {u1, v0 + b}, {u1, v1 - b}, {u1 - b, v1}, {u0 + b, v1}, {u0, v1 - b}, {u0, v0 + b}},
      axis, min[w], max[w], taper);
}

void MeshBuilder::cylinder(glm::vec3 a, glm::vec3 b, float radiusA, float radiusB, int sides) {
  const glm::vec3 dir = glm::normalize(b - a);
  glm::vec3 u, v;
  basisAround(dir, u, v);
  std::vector<glm::vec3> ringA, ringB;
  for (int i = 0; i < sides; ++i) {
    // The half step centres a facet, not a corner, on the u direction. With 12 sides the corners
    // start at 15° and facets are centred on 0°, 30°, 60° and so on.
    const float t = kTau * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
    const glm::vec3 offset = u * std::cos(t) + v * std::sin(t);
    ringA.push_back(a + offset * radiusA);
    ringB.push_back(b + offset * radiusB);
  }
  loft(ringA, ringB, (a + b) * 0.5f);
}

void MeshBuilder::cone(glm::vec3 base, glm::vec3 apex, float radius, int sides) {
  const glm::vec3 dir = glm::normalize(apex - base);
  glm::vec3 u, v;
  basisAround(dir, u, v);
  // A quarter of the way up lies strictly between the base and the slanted faces, so it orients
  // both kinds of triangle.
  const glm::vec3 inside = base + (apex - base) * 0.25f;
  for (int i = 0; i < sides; ++i) {
    const float t0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
    const float t1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
    const glm::vec3 p0 = base + (u * std::cos(t0) + v * std::sin(t0)) * radius;
    const glm::vec3 p1 = base + (u * std::cos(t1) + v * std::sin(t1)) * radius;
    triangle(p0, p1, apex, inside);
    triangle(base, p0, p1, inside);
  }
}

void MeshBuilder::sphere(glm::vec3 centre, glm::vec3 radii, int sides, int rings) {
  auto point = [&](int ring, int side) {
    const float phi = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
    const float theta = kTau * static_cast<float>(side) / static_cast<float>(sides);
    return centre + radii * glm::vec3(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < sides; ++s) {
      const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      // At each pole a whole ring shrinks to one point, so the end bands need one triangle per
      // side instead of two. Six sides and four rings give 6 + 12 + 12 + 6 = 36 triangles.
      if (r == 0) {
        triangle(a, c, d, centre);
      } else if (r == rings - 1) {
        triangle(a, b, c, centre);
      } else {
        quad(a, b, c, d, centre);
      }
    }
  }
}

Mesh MeshBuilder::take() {
  // Only the mesh is reset; the colour, glow setting and transform stack carry over to whatever is
  // built next.
  Mesh out = std::move(mesh_);
  mesh_ = Mesh{};
  return out;
}

}  // namespace content
