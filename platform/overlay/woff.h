// Unpacks a WOFF (version 1) font into the plain TrueType/OpenType bytes that the text shaper
// reads. WOFF wraps the same tables, each compressed with zlib.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace overlay {

bool isWoff(std::span<const std::uint8_t> bytes);
// Nothing when the container is damaged: sizes that do not add up, a table that does not
// inflate to its stated length.
std::optional<std::vector<std::uint8_t>> unwrapWoff(std::span<const std::uint8_t> bytes);

}  // namespace overlay
