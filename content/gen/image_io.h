// RGBA images and their encodings: PNG (stb_image_write) and lossless WebP with alpha (libwebp).
// Both encoders are deterministic, so the same pixels always give the same file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace content {

// Straight (not premultiplied) 8-bit RGBA, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

std::vector<std::uint8_t> encodePng(const Image& image);
std::vector<std::uint8_t> encodeWebp(const Image& image);

// Writes bytes to a file, creating its folder; throws std::runtime_error on failure.
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void writeFile(const std::filesystem::path& path, std::string_view text);

}  // namespace content
