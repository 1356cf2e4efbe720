/*
 * Evaluates a smooth closed curve through 2D control points and measures it, so that callers can
 * step along it by distance. The constructor samples point into a table of cumulative chord
 * lengths, and paramAt inverts that table to give a parameter for point or tangent. Without
 * control points the table stays empty and the queries return fixed values.
 */
#include "world/catmull_rom.h"

#include <algorithm>
#include <cmath>

namespace world {

CatmullRom::CatmullRom(std::vector<glm::dvec2> points) : points_(std::move(points)) {
  if (points_.empty()) return;
  arc_.resize(kArcDivisions + 1);
  arc_[0] = 0.0;
  glm::dvec2 previous = point(0.0);
  for (int j = 1; j <= kArcDivisions; ++j) {
    const glm::dvec2 current = point(static_cast<double>(j) / kArcDivisions);
    arc_[j] = arc_[j - 1] + glm::length(current - previous);
    previous = current;
  }
}

glm::dvec2 CatmullRom::point(double tau) const {
  const int n = static_cast<int>(points_.size());
  if (n == 0) return glm::dvec2(0.0);
  const double a = n * tau;
  double kf = std::floor(a);
  const double s = a - kf;
  // With 8 points, tau = 0.3 gives a = 2.4, so segment 2 at s = 0.4; tau = 1 gives 8 % 8 = 0 with
  // s = 0, the first point again.
  int k = static_cast<int>(kf) % n;
  if (k < 0) k += n;
  auto at = [&](int i) { return points_[static_cast<std::size_t>(((i % n) + n) % n)]; };
  const glm::dvec2 p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);

  // Centripetal knot spans: the square root of each chord length.
  double dt0 = std::pow(glm::dot(p0 - p1, p0 - p1), 0.25);
  double dt1 = std::pow(glm::dot(p1 - p2, p1 - p2), 0.25);
  double dt2 = std::pow(glm::dot(p2 - p3, p2 - p3), 0.25);
  // Coincident neighbours would make a span zero and the divisions below fail. The middle span is
  // repaired first because the outer two borrow its value.
  if (dt1 < 1e-4) dt1 = 1.0;
  if (dt0 < 1e-4) dt0 = dt1;
  if (dt2 < 1e-4) dt2 = dt1;

  glm::dvec2 out;
  for (int c = 0; c < 2; ++c) {
    const double x0 = p0[c], x1 = p1[c], x2 = p2[c], x3 = p3[c];
    const double m1 = dt1 * ((x1 - x0) / dt0 - (x2 - x0) / (dt0 + dt1) + (x2 - x1) / dt1);
    const double m2 = dt1 * ((x2 - x1) / dt1 - (x3 - x1) / (dt1 + dt2) + (x3 - x2) / dt2);
    // Cubic Hermite form with end slopes m1 and m2: s = 0 gives x1 and s = 1 gives x2, so
    // neighbouring segments meet at the control points.
    out[c] = x1 + m1 * s + (-3 * x1 + 3 * x2 - 2 * m1 - m2) * s * s + (2 * x1 - 2 * x2 + m1 + m2) * s * s * s;
  }
  return out;
}

double CatmullRom::paramAt(double u) const {
  if (arc_.empty()) return 0.0;
  const double target = u * arc_.back();
  // Last index j with L(j) <= target.
  auto it = std::upper_bound(arc_.begin(), arc_.end(), target);
  int j = static_cast<int>(it - arc_.begin()) - 1;
  // A negative u finds no entry and gives j = -1, which is raised to 0; the next line keeps arc_[j
  // + 1] inside the table.
  j = std::clamp(j, 0, kArcDivisions);
  if (j >= kArcDivisions) return 1.0;
  const double span = arc_[j + 1] - arc_[j];
  const double frac = span > 0.0 ? (target - arc_[j]) / span : 0.0;
  return (j + frac) / kArcDivisions;
}

glm::dvec2 CatmullRom::tangent(double tau) const {
  const glm::dvec2 a = point(std::max(0.0, tau - 1e-4));
  const glm::dvec2 b = point(std::min(1.0, tau + 1e-4));
  const glm::dvec2 d = b - a;
  const double len = glm::length(d);
  return len > 0.0 ? d / len : glm::dvec2(0.0, 1.0);
}

}  // namespace world
