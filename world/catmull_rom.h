// The closed centripetal Catmull-Rom curve (exponent 0.5) through a circuit's control points,
// with the arc-length table that maps a fraction of the way round to a curve parameter so that
// samples can be spaced evenly by distance.
//
// A parameter tau from 0 to 1 covers the whole loop; tau = 1 is the first control point again.
// Points lie at y = 0. The curve is computed in double precision.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace world {

class CatmullRom {
 public:
  static constexpr int kArcDivisions = 200;

  CatmullRom() = default;
  explicit CatmullRom(std::vector<glm::dvec2> points);

  // Point on the curve at parameter tau in [0, 1] (x, z).
  glm::dvec2 point(double tau) const;
  // Parameter at a fraction u of the curve length, through the arc-length table.
  double paramAt(double u) const;
  // Unit tangent (x, z) at tau, from the points at tau -/+ 0.0001 (clamped to [0, 1]).
  glm::dvec2 tangent(double tau) const;

  // Length of the loop as measured by the arc-length table.
  double tableLength() const { return arc_.empty() ? 0.0 : arc_.back(); }
  const std::vector<glm::dvec2>& points() const { return points_; }

 private:
  std::vector<glm::dvec2> points_;
  std::vector<double> arc_;  // kArcDivisions + 1 cumulative lengths
};

}  // namespace world
