// The shared colour palette. Every model colour is one cell of a small texture
// (models/Textures/colormap.png): the generator points each vertex's texture coordinate at the
// centre of its colour's cell, so a whole model draws with one material and one texture, and a
// material colour multiplied onto it (a kart's paint) tints everything it covers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace content {

struct PaletteEntry {
  std::string_view name;
  std::string_view hex;  // sRGB, "#rrggbb"
};

class Palette {
 public:
  static constexpr int kColumns = 8;
  static constexpr int kRows = 16;
  static constexpr int kCellPixels = 8;
  static constexpr int kWidth = kColumns * kCellPixels;
  static constexpr int kHeight = kRows * kCellPixels;

  // The game's palette (every colour any model uses).
  static const Palette& standard();

  explicit Palette(const std::vector<PaletteEntry>& entries);

  // Texture coordinate of the centre of the named colour's cell; throws std::invalid_argument
  // for a name that is not in the palette.
  glm::vec2 uv(std::string_view name) const;
  // sRGB bytes of the cell under a texture coordinate (what a nearest-filtered lookup returns).
  glm::u8vec3 colourAt(glm::vec2 uv) const;
  // RGBA pixels of the kWidth x kHeight texture, rows top to bottom.
  std::vector<std::uint8_t> pixels() const;
  std::size_t size() const { return colours_.size(); }

 private:
  std::vector<std::string> names_;
  std::vector<glm::u8vec3> colours_;
};

}  // namespace content
