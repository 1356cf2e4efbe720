/*
 * Does the arithmetic of 2D affine maps: chaining, applying, inverting and scaling round a point.
 */
#include "platform/overlay/layer.h"

namespace overlay {

Affine Affine::then(const Affine& n) const {
  return {n.a * a + n.c * b, n.b * a + n.d * b,          n.a * c + n.c * d,
          n.b * c + n.d * d, n.a * tx + n.c * ty + n.tx, n.b * tx + n.d * ty + n.ty};
}

void Affine::apply(float& x, float& y) const {
  // Held back because the y line still needs the old x.
  const float nx = a * x + c * y + tx;
  y = b * x + d * y + ty;
  x = nx;
}

bool Affine::invert(Affine& out) const {
  const float det = a * d - b * c;
  // A map that flattens the plane has no inverse; out is left untouched.
  if (det == 0.0f) return false;
  out.a = d / det;
  out.b = -b / det;
  out.c = -c / det;
  out.d = a / det;
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

Affine Affine::scaleAbout(float s, float cx, float cy, float dx, float dy) {
  // With s 2 and cx 10, tx is -10 before dx, so x 10 stays at 10.
  return {s, 0, 0, s, cx - s * cx + dx, cy - s * cy + dy};
}

}  // namespace overlay
