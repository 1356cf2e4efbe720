// Paints elements with Cairo and Pango: drop shadows (blurred, spread, kept outside the box),
// background colour and gradients in the rounded box, images, custom drawing, inner rings and
// borders (solid or dashed), text with its shadows and glows, and the children, with the opacity
// and transforms of elements that are not composited on their own.
#pragma once

#include <cairo.h>

#include <map>
#include <string>

#include "platform/overlay/element.h"

namespace overlay {

class TextEngine;

// An element's shadows, background and rings as last rasterised, reused while its size, its
// position within a device pixel and those looks stay the same: a label that changes over a pill
// repaints the pill with one copy.
struct DecorationCache {
  DecorationCache() = default;
  ~DecorationCache();
  DecorationCache(DecorationCache&& other) noexcept;
  DecorationCache(const DecorationCache&) = delete;
  DecorationCache& operator=(const DecorationCache&) = delete;
  DecorationCache& operator=(DecorationCache&&) = delete;
  bool sameLook(const DecorationCache& other) const;

  cairo_surface_t* surface = nullptr;
  float w = 0, h = 0, phaseX = 0, phaseY = 0, scale = 0, radius = 0, borderWidth = 0;
  Color background, borderColor;
  bool borderDashed = false;
  std::vector<Gradient> gradients;
  std::vector<Ring> rings;
  std::vector<Shadow> shadows;
};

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

  // Paints the elements of layer `layerUid` among `e` and everything under it that is not a
  // layer of its own, where they meet `region` (overlay pixels). `cr` is in overlay pixels;
  // `scale` is the display scale behind it. The element's own opacity and transform are left out
  // when `asLayerRoot`.
  void paintTree(cairo_t* cr, Element& e, const Rect& region, float scale, bool asLayerRoot, std::uint64_t layerUid,
                 PaintStats& stats);
  // Where the element alone can put ink: its box grown by shadows and glows.
  static Rect ownInk(const Element& e);
  // Paints only the element's background, gradients, rings and border: a layer's backdrop strip.
  void paintBackdrop(cairo_t* cr, const Element& e, float scale) { paintDecoration(cr, e, e.box(), scale); }

 private:
  void paintSelf(cairo_t* cr, Element& e, float scale, PaintStats& stats);
  static bool hasDecoration(const Element& e);
  void paintDecoration(cairo_t* cr, const Element& e, const Rect& box, float scale);
  void paintDecorationCached(cairo_t* cr, Element& e, float scale);
  void paintShadows(cairo_t* cr, const ComputedStyle& s, const Rect& box, float scale);
  void paintText(cairo_t* cr, Element& e, float scale);
  cairo_surface_t* shadowMask(float w, float h, float radius, float blur, float scale);

  const TextEngine& text_;
  std::map<std::string, cairo_surface_t*> shadowCache_;
};

// Adds a rounded rectangle to the path.
void roundedRect(cairo_t* cr, const Rect& r, float radius);

}  // namespace overlay
