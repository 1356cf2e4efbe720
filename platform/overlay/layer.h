// A composited layer of the overlay: the pixels of one element's subtree (or of the whole
// overlay) in a Cairo image surface at the display scale, with the opacity and transform it is
// drawn with. Elements that only fade, move or scale change these two values, never the pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/overlay/element.h"

namespace overlay {

// 2D affine map in overlay pixels: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine then(const Affine& next) const;  // this map followed by `next`
  void apply(float& x, float& y) const;
  bool invert(Affine& out) const;
  bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  // Scale by s round (cx, cy), then move by (dx, dy).
  static Affine scaleAbout(float s, float cx, float cy, float dx, float dy);
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// An owned Cairo surface, destroyed with its owner.
struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// The plain backdrop at the bottom of a layer (see backdrop.h), kept apart from its surface.
struct LayerBackdrop {
  Rect box;    // overlay pixels it covers, before the layer's transform
  Rect inked;  // the part of the box where the strip is not transparent
  float scale = 0;
  Color background;
  std::vector<Gradient> gradients;
  SurfacePtr strip;     // 1 × h, w × 1 or 1 × 1 device pixels, stretched over the box
  bool changed = true;  // repainted since the compositor last took it
};

struct OverlayLayer {
  OverlayLayer() = default;
  ~OverlayLayer() {
    if (surface) cairo_surface_destroy(surface);
  }
  OverlayLayer(const OverlayLayer&) = delete;
  OverlayLayer& operator=(const OverlayLayer&) = delete;

  std::uint64_t uid = 0;       // the owning element's, or a continuation's own
  Element* element = nullptr;  // the owning element; valid until the next Overlay::update
  Rect bounds;                 // overlay pixels the surface covers, before the transform
  float scale = 1;             // device pixels per overlay pixel
  cairo_surface_t* surface = nullptr;
  float opacity = 1;
  Affine transform;
  bool visible = true;
  // Device-pixel rectangles repainted since the compositor last took them; `resized` asks for a
  // whole new texture.
  std::vector<PixelRect> changed;
  bool resized = true;
  // A layer whose pixels the compositor has taken and that has not changed for a while lets its
  // surface go: the compositor's texture holds the only copy (`parked`), and the next change
  // paints the whole layer again. `settledSince`: the overlay's time of its last change.
  bool parked = false;
  double settledSince = 0;
  // Overlay-pixel rectangles waiting to be repainted, and where this frame's content draws.
  std::vector<Rect> damage;
  Rect ink;
  bool seen = false;
  // The element painted as this frame's backdrop (its decoration is left out of the surface and
  // of `ink`), and the backdrop itself.
  const Element* backdropElement = nullptr;
  std::unique_ptr<LayerBackdrop> backdrop;
};

}  // namespace overlay
