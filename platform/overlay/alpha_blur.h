// Gaussian-like blur of an 8-bit alpha surface (three box passes each way), used for soft drop
// shadows and glows.
#pragma once

#include <cairo.h>

namespace overlay {

// Blurs an A8 image surface in place with standard deviation `sigma` in pixels.
void blurAlpha(cairo_surface_t* surface, float sigma);

}  // namespace overlay
