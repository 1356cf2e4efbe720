// The item textures painted on a 2D canvas: the box face (a diagonal gradient with a white
// frame and a "?") and the boost pad (orange with four yellow chevrons pointing ahead). Kept
// apart from the simulation so that only what draws the race needs the canvas library.
#pragma once

#include "platform/canvas/canvas.h"
#include "race/item_textures.h"

namespace race {

// `fonts` is the font map the "?" is looked up in: the interface's, which holds the built-in
// fonts, or nullptr for the system's alone.
ItemTextures paintedItemTextures(PangoFontMap* fonts);

}  // namespace race
