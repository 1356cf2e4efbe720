// Raster icons made from SVG with librsvg, and the Windows icon file with its group of sizes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "content/gen/image_io.h"

namespace content {

// Renders an SVG document scaled to fit width × height; throws std::runtime_error when librsvg
// cannot read it.
Image renderSvg(std::string_view svg, int width, int height);

// A .ico file holding one 32-bit image per entry (square images up to 256 pixels), stored as
// bottom-up BGRA bitmaps with their transparency mask.
std::vector<std::uint8_t> buildIco(const std::vector<Image>& images);

}  // namespace content
