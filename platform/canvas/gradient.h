// A linear or radial colour gradient for filling and stroking on a Canvas. Colour stops are given
// as colour text ("#rrggbb", "#rrggbbaa", "rgba(r,g,b,a)"); text that does not parse is
// transparent black, as a 2D canvas treats an invalid stop.
#pragma once

#include <string_view>
#include <vector>

// The libraries' own struct tags, declared here so that users need not include the libraries.
// NOLINTBEGIN(bugprone-reserved-identifier)
typedef struct _cairo_pattern cairo_pattern_t;
// NOLINTEND(bugprone-reserved-identifier)

namespace canvas {

class Gradient {
 public:
  // Along the line from (x0, y0) to (x1, y1).
  static Gradient linear(double x0, double y0, double x1, double y1);
  // Between the circle (x0, y0, r0) and the circle (x1, y1, r1).
  static Gradient radial(double x0, double y0, double r0, double x1, double y1, double r1);

  Gradient(const Gradient& other);
  Gradient& operator=(const Gradient& other);
  ~Gradient();

  // offset in [0, 1]; stops are kept in the order given, as a 2D canvas does.
  Gradient& addColorStop(double offset, std::string_view color);

  cairo_pattern_t* pattern() const { return pattern_; }

 private:
  explicit Gradient(cairo_pattern_t* pattern) : pattern_(pattern) {}
  cairo_pattern_t* pattern_;
};

}  // namespace canvas
