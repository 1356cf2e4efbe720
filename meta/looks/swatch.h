// The little picture of a look or a season: a rounded gradient tile from the palette's base to its
// deep colour, a gold frame on looks every player owns (deluxe and supporter), a faint scatter of
// the motif, and the motif itself in the middle.
#pragma once

#include <memory>
#include <string_view>

#include "meta/looks/palette.h"

namespace canvas {
class Canvas;
}

namespace meta {

// Paints the swatch into the rectangle (0, 0)-(w, h) in the canvas's current units.
void drawSwatch(canvas::Canvas& g, double w, double h, const Palette& p, std::string_view motif,
                std::string_view style);

// The pixel ratio swatches are painted at: the display's, at most 2, and 1 when it gives none.
double swatchPixelRatio(double devicePixelRatio);

// A surface for a swatch of w x h layout pixels, sized and scaled for the display's pixel ratio,
// with the swatch painted on it.
std::unique_ptr<canvas::Canvas> paintSwatch(int w, int h, double devicePixelRatio, const Palette& p,
                                            std::string_view motif, std::string_view style);

}  // namespace meta
