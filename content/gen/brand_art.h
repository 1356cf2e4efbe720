// The maker's logo and mark as SVG text. The wordmark's letters are outlines taken from the
// interface font at build time, so the SVG draws the same everywhere without needing the font.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "content/gen/font_registry.h"

namespace content {

// The mark on its own: a four-pointed spark circled by an orbit, on transparent ground.
std::string markSvg();
// The mark on a rounded dark tile, for icons that must stand on any background.
std::string tileSvg();
// The mark on a full-bleed square, kept inside the middle 80 % that masked icons always show.
std::string maskableSvg();
// The wordmark "lumora" beside the mark, light on dark (the splash's #131824).
std::string logoSvg(FontRegistry& fonts);

// `svg` with the PNG picture `png` (width × height pixels) carried inside it as an image among its
// definitions: browsers draw the vector drawing, and the game, which has no SVG renderer, the
// picture.
std::string withEmbeddedPicture(std::string_view svg, std::span<const std::uint8_t> png, int width, int height);

// SVG path data ("M … Z") of a text in a Pango font description, with its ink box.
struct TextOutline {
  std::string pathData;
  double x = 0, y = 0, width = 0, height = 0;
};
TextOutline textOutline(FontRegistry& fonts, const std::string& text, const std::string& font);

}  // namespace content
