// Paints elements with Cairo and Pango: drop shadows (blurred, spread, kept outside the box),
// background colour and gradients in the rounded box, images, custom drawing, inner rings and
// borders, text with its shadows and glows, and the children, with the opacity and transforms of
// elements that are not composited on their own.
#pragma once

#include <cairo.h>

#include <map>
#include <string>

#include "platform/overlay/element.h"

namespace overlay {

class TextEngine;

struct PaintStats {
  int elementsPainted = 0;  // elements that drew something
  int layersRepainted = 0;
  double pixelsCleared = 0;  // device pixels of repainted regions
};

class Painter {
 public:
  explicit Painter(const TextEngine& text) : text_(text) {}
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Paints `e` and everything under it that is not a layer of its own, where it meets `region`
  // (overlay pixels). `cr` is in overlay pixels; `scale` is the display scale behind it. The
  // element's own opacity and transform are left out when `asLayerRoot`.
  void paintTree(cairo_t* cr, Element& e, const Rect& region, float scale, bool asLayerRoot, PaintStats& stats);
  // Where the element alone can put ink: its box grown by shadows and glows.
  static Rect ownInk(const Element& e);

 private:
  void paintSelf(cairo_t* cr, Element& e, float scale, PaintStats& stats);
  void paintShadows(cairo_t* cr, const Element& e, float scale);
  void paintText(cairo_t* cr, Element& e, float scale);
  cairo_surface_t* shadowMask(float w, float h, float radius, float blur, float scale);

  const TextEngine& text_;
  std::map<std::string, cairo_surface_t*> shadowCache_;
};

// Adds a rounded rectangle to the path.
void roundedRect(cairo_t* cr, const Rect& r, float radius);

}  // namespace overlay
