// The speed-lines picture: thin rays round a centre at 50 % across and 55 % down, one every
// 11 degrees, shown only towards the rim of the view through an elliptical mask.
#pragma once

#include <cairo.h>

namespace ui {

// Paints the rays over a w × h area of `cr`.
void paintSpeedLines(cairo_t* cr, float w, float h);

}  // namespace ui
