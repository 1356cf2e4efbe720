// Builds flat-shaded low-poly meshes out of simple convex solids: boxes, tapered prisms,
// cylinders and cones between two points, and squashed spheres. Each solid is painted with one
// palette colour and placed through the current transform. Faces are wound counter-clockwise as
// seen from outside, which the builder checks against the solid's centre, so callers never need to
// think about winding.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/gen/model.h"
#include "content/gen/palette.h"

namespace content {

enum class Axis { X, Y, Z };

class MeshBuilder {
 public:
  explicit MeshBuilder(const Palette& palette = Palette::standard());

  // The colour of the solids that follow.
  MeshBuilder& paint(std::string_view colour);
  // Solids that follow go to the emissive list (lamps) until glow(false).
  MeshBuilder& glow(bool on);

  // Transform stack: push multiplies onto the current transform.
  void push(const glm::mat4& transform);
  void pop();

  // A single face; `inside` is any point on the inner side, which fixes the winding.
  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside);

  void box(glm::vec3 min, glm::vec3 max);
  // Convex profile (u, v) swept along an axis from `from` to `to`, scaled by `taper` (per profile
  // axis) at the far end around the profile's centre, then shifted by `shift`. Profile axes: for X
  // (u, v) = (z, y); for Y (u, v) = (x, z); for Z (u, v) = (x, y).
  void prism(const std::vector<glm::vec2>& profile, Axis axis, float from, float to, glm::vec2 taper = glm::vec2(1.0f),
             glm::vec2 shift = glm::vec2(0.0f));
  // A box whose edges along `axis` are chamfered by `bevel` (an octagonal cross-section).
  void chamferBox(glm::vec3 min, glm::vec3 max, Axis axis, float bevel, glm::vec2 taper = glm::vec2(1.0f));
  // Cylinder (or truncated cone) between two points, `sides` facets, radii at each end.
  void cylinder(glm::vec3 a, glm::vec3 b, float radiusA, float radiusB, int sides);
  // Cone from a base circle to an apex.
  void cone(glm::vec3 base, glm::vec3 apex, float radius, int sides);
  // Sphere with per-axis radii; `sides` around the y axis, `rings` from pole to pole.
  void sphere(glm::vec3 centre, glm::vec3 radii, int sides, int rings);

  Mesh take();

 private:
  glm::vec3 apply(glm::vec3 p) const;
  void emit(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
  void loft(const std::vector<glm::vec3>& ringA, const std::vector<glm::vec3>& ringB, glm::vec3 inside);

  const Palette& palette_;
  glm::vec2 uv_;
  bool glow_ = false;
  std::vector<glm::mat4> stack_;
  Mesh mesh_;
};

glm::mat4 translate(glm::vec3 t);
glm::mat4 rotateX(float radians);
glm::mat4 rotateY(float radians);
glm::mat4 rotateZ(float radians);
glm::mat4 scale(glm::vec3 s);

}  // namespace content
