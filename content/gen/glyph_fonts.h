// The built-in glyph fonts: small fonts cut from the system's emoji and symbol fonts that carry
// only the characters of content/text_glyphs.h, so the game draws them the same on every machine.
// Each character goes to the symbol font when that has it (drawn in the text's colour), and to the
// colour emoji font otherwise; the cut keeps the source's own drawing (outlines or colour
// bitmaps), its metrics and its names.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace content {

struct GlyphFonts {
  std::vector<std::uint8_t> symbols;  // outlines, from the symbol font
  std::vector<std::uint8_t> emoji;    // colour bitmaps, from the emoji font
};

// Cuts both fonts from the source fonts' bytes (TrueType or OpenType). Throws when a source cannot
// be read or a character is in neither source.
GlyphFonts cutGlyphFonts(std::span<const std::uint8_t> symbolSource, std::span<const std::uint8_t> emojiSource,
                         std::span<const char32_t> characters);

// Whether the plain TrueType or OpenType `font` maps `character` to a glyph.
bool fontHasCharacter(std::span<const std::uint8_t> font, char32_t character);

}  // namespace content
