// The emblems painted on swatches and particle sprites. Each motif is drawn around its centre at
// size s (roughly its radius), in one colour and a second colour, from a fixed recipe of paths.
#pragma once

#include <string_view>

namespace canvas {
class Canvas;
}

namespace meta {

// Lays a closed star path of n points (top point up) with outer radius r and inner radius r * q.
// Starts a new sub-path; the caller fills or strokes it.
void starPath(canvas::Canvas& g, double x, double y, double r, int n = 5, double q = 0.45);

// Paints the motif centred on (x, y) at size s. A name that is not a motif draws nothing; an
// empty second colour means the colour. Leaves the canvas's drawing state as it was.
void drawMotif(canvas::Canvas& g, std::string_view motif, double x, double y, double s, std::string_view color,
               std::string_view color2 = {});

// True when drawMotif knows the name.
bool isMotif(std::string_view motif);

}  // namespace meta
