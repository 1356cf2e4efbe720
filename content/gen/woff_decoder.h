// Unpacks a WOFF 1.0 font into the plain SFNT (TrueType/OpenType) font it wraps.
//
// Pango shapes text with HarfBuzz straight from the font file and only accepts plain SFNT files,
// so the interface font, which ships as WOFF and WOFF2, is unpacked from its WOFF file before it is
// handed to fontconfig.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace content {

// The SFNT bytes, or nothing when the data is not a well-formed WOFF 1.0 file (wrong signature,
// tables outside the file, a table that does not inflate to its stated length).
std::optional<std::vector<std::uint8_t>> woffToSfnt(std::span<const std::uint8_t> woff);

}  // namespace content
