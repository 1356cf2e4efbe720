// A Cairo image surface whose pixels are pages of their own, mapped for it and handed back to the
// system when the surface is destroyed. Layer surfaces are large and come and go (a card shown,
// a layer that lets its pixels go once the compositor holds them): from the heap, their freed
// memory would stay with the process.
#pragma once

#include <cairo.h>

namespace overlay {

// An ARGB32 surface of `width` × `height` pixels, all transparent; a surface in an error state
// (as Cairo gives) when the memory cannot be had.
cairo_surface_t* createPageSurface(int width, int height);

}  // namespace overlay
