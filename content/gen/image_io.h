// The generator's images are the renderer's RGBA pictures (platform/gfx/image.h, which also
// writes PNG); here is their lossless WebP encoding with alpha (libwebp) and file writing. Both
// encoders are deterministic, so the same pixels always give the same file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/gfx/image.h"

namespace content {

using gfx::encodePng;
using gfx::Image;

std::vector<std::uint8_t> encodeWebp(const Image& image);

// Writes bytes to a file, creating its folder; throws std::runtime_error on failure.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void writeFile(const std::filesystem::path& path, std::string_view text);

}  // namespace content
