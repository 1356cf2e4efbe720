/*
 * Lays out named colours as cells of one small texture and converts between names, texture
 * coordinates and colours. The constructor fills two parallel lists, so an index into either is
 * also the cell number. Name lookup leads to a cell centre, and colourAt() goes back from a
 * coordinate to the cell's colour. The texture is painted through colourAt() as well, so both
 * follow the same layout.
 */
#include "content/gen/palette.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "content/kart_paint.h"
#include "platform/gfx/color.h"

namespace content {
namespace {

// Grouped by use; the order fixes each colour's cell, so new colours go at the end.
const std::vector<PaletteEntry> kStandardColours = {
    // Kart paint: base, deep and light tone per kart, then its accent (content/kart_paint.h).
    {"blaze", kKartPaints[0].base},
    {"blaze-deep", kKartPaints[0].deep},
    {"blaze-light", kKartPaints[0].light},
    {"blaze-accent", kKartPaints[0].accent},
    {"dash", kKartPaints[1].base},
    {"dash-deep", kKartPaints[1].deep},
    {"dash-light", kKartPaints[1].light},
    {"dash-accent", kKartPaints[1].accent},
    {"lime", kKartPaints[2].base},
    {"lime-deep", kKartPaints[2].deep},
    {"lime-light", kKartPaints[2].light},
    {"lime-accent", kKartPaints[2].accent},
    {"pixie", kKartPaints[3].base},
    {"pixie-deep", kKartPaints[3].deep},
    {"pixie-light", kKartPaints[3].light},
    {"pixie-accent", kKartPaints[3].accent},
    {"zap", kKartPaints[4].base},
    {"zap-deep", kKartPaints[4].deep},
    {"zap-light", kKartPaints[4].light},
    {"zap-accent", kKartPaints[4].accent},
    // Kart parts and driver.
    {"tyre", "#2a2a30"},
    {"tyre-wall", "#3c3c44"},
    {"rim", "#dfe4ea"},
    {"metal", "#9aa3ad"},
    {"metal-dark", "#5b636d"},
    {"seat", "#34343e"},
    {"skin", "#f2c29b"},
    {"eye", "#22222a"},
    {"visor", "#2b3450"},
    {"white", "#f7f7f2"},
    {"black", "#1d1d22"},
    {"chrome", "#c9d2dc"},
    // Scenery.
    {"leaf", "#5fae3c"},
    {"leaf-dark", "#3f8a2c"},
    {"leaf-light", "#8fcf4f"},
    {"bark", "#8a5a36"},
    {"fence", "#f2ede3"},
    {"fence-post", "#b7b0a2"},
    {"barrier-red", "#e0392b"},
    {"barrier-white", "#f5f5f0"},
    {"concrete", "#c9c6bf"},
    {"concrete-dark", "#9c9992"},
    {"steel", "#6f7883"},
    {"lamp", "#fff4c2"},
    {"signal-red", "#ff3b30"},
    {"signal-green", "#3ce070"},
    {"flag-red", "#e8362c"},
    {"flag-green", "#2fb457"},
    {"seat-blue", "#3a78d8"},
    {"seat-orange", "#f39a2c"},
    {"roof", "#eef2f6"},
    {"canvas-red", "#e6483c"},
    {"canvas-white", "#fbfaf5"},
    {"canvas-blue", "#3d7fe0"},
    {"glass", "#8fc8e8"},
    {"door", "#4a5261"},
    {"cone", "#ff7a1a"},
    {"board-blue", "#1f3f8a"},
    {"board-yellow", "#ffcf3a"},
    {"board-teal", "#5cbde0"},
    {"shutter", "#a7afb9"},
    {"banner-red", "#d8322a"},
    {"banner-green", "#26a34f"},
    {"sand", "#e8d7a8"},
    {"lamp-off", "#5a4a4e"},
};

}  // namespace

// Built on the first call and kept until the program ends, so references to it stay valid. The
// first call must come after this file's globals are initialised, because the entries are read
// from kStandardColours.
const Palette& Palette::standard() {
  static const Palette palette(kStandardColours);
  return palette;
}

Palette::Palette(const std::vector<PaletteEntry>& entries) {
  // The grid holds 8 x 16 = 128 cells. Entry 128 would fall in row 16, below the texture.
  if (entries.size() > static_cast<std::size_t>(kColumns) * kRows) {
    throw std::invalid_argument("palette has more colours than cells");
  }
  for (const PaletteEntry& e : entries) {
    const auto rgba = gfx::parseColor(e.hex);
    if (!rgba) throw std::invalid_argument("bad palette colour " + std::string(e.hex));
    // Name and colour are appended together to keep the indices matched. The name is copied into a
    // string, so the palette does not rely on the entry's text staying alive.
    names_.emplace_back(e.name);
    colours_.emplace_back(rgba->r, rgba->g, rgba->b);
  }
}

glm::vec2 Palette::uv(std::string_view name) const {
  // The first match wins, so a repeated name would leave its later cell unreachable by name.
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it == names_.end()) throw std::invalid_argument("no palette colour " + std::string(name));
  const int cell = static_cast<int>(it - names_.begin());
  const int column = cell % kColumns, row = cell / kColumns;
  // Cells run left to right, then down. "lime-deep" is cell 9, so column 1, row 1, giving (1.5 /
  // 8, 1.5 / 16) = (0.1875, 0.09375). The half keeps the point away from neighbouring cells.
  return {(static_cast<float>(column) + 0.5f) / kColumns, (static_cast<float>(row) + 0.5f) / kRows};
}

glm::u8vec3 Palette::colourAt(glm::vec2 uv) const {
  // Clamping keeps edge coordinates inside the grid: u = 1 gives column 8, which becomes 7.
  const int column = std::clamp(static_cast<int>(std::floor(uv.x * kColumns)), 0, kColumns - 1);
  const int row = std::clamp(static_cast<int>(std::floor(uv.y * kRows)), 0, kRows - 1);
  const std::size_t cell = static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
  // Cells past the last colour read as white.
  return cell < colours_.size() ? colours_[cell] : glm::u8vec3(255, 255, 255);
}

std::vector<std::uint8_t> Palette::pixels() const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Sampling at the pixel's centre keeps it clear of cell borders: x = 9 gives 9.5 / 64, which
      // falls in column 1.
      const glm::u8vec3 c = colourAt({(x + 0.5f) / kWidth, (y + 0.5f) / kHeight});
      std::uint8_t* p = &out[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  }
  return out;
}

}  // namespace content
