// Plain backdrops: the bottom-most thing a layer paints, when it is a rectangle of a flat colour
// or of gradients that change only top to bottom (or only left to right), such as the dimming
// behind a card or a menu's vignette over the whole window. Such a backdrop is rasterised once
// as a strip one device pixel across (1 × 1 for a flat colour) and stretched over its box when
// the layer is composited, so the layer's own surface holds only what lies over it: a card over
// a full-window backdrop no longer costs a full-window surface and texture.
#pragma once

#include <cairo.h>

#include "platform/overlay/element.h"
#include "platform/overlay/layer.h"

namespace overlay {

class Painter;

// Whether the element paints nothing but such a backdrop: no rounded corners, rings, shadows,
// borders, image, custom drawing or text, its box on whole device pixels at `scale` and at least
// `minArea` overlay pixels large (a small box costs its surface little, and a quad of its own more).
bool plainBackdrop(const Element& e, float scale, float minArea);
// Whether the element is painted into the layer rooted at `layerRoot` without opacity,
// transform, scrolling or clipping between them.
bool paintedPlainly(const Element& e, const Element* layerRoot);
// Brings the layer's backdrop in line with `e` (or drops it when `e` is null): repaints the strip
// when the box, the scale or the look changed. Returns whether anything changed.
bool refreshBackdrop(OverlayLayer& layer, const Element* e, Painter& painter, float scale);
// Draws the backdrop onto `cr`, whose user space is the layer's overlay pixels.
void composeBackdrop(cairo_t* cr, const LayerBackdrop& backdrop);

}  // namespace overlay
