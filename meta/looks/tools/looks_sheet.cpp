// Writes a contact sheet of the looks as a PNG: every motif large, the swatch of every look of
// the catalogue (one row per season, then the shop and supporter looks, so every swatch style
// shows), and the pre-drawn sprites of every effect kind. For checking the art by eye.
//
//   looks_sheet <out.png>
#include <cstdio>
#include <string>
#include <vector>

#include "meta/looks/catalogue.h"
#include "meta/looks/motif.h"
#include "meta/looks/particle_overlay.h"
#include "meta/looks/swatch.h"
#include "meta/model/builtin_calendar.h"
#include "platform/app/clock.h"
#include "platform/canvas/canvas.h"
#include "platform/gfx/image.h"

namespace {

using canvas::Canvas;

constexpr int kWidth = 1040;
constexpr int kMargin = 24;
constexpr int kSwatch = 72;
constexpr int kSwatchStep = 112;
constexpr int kRowLabel = 120;

// Draws with the font and alignment currently set, and leaves the fill colour changed.
void label(Canvas& g, const std::string& text, double x, double y, const char* color = "#c8d0f0") {
  g.setFillStyle(color);
  g.fillText(text, x, y);
}

// Leaves the small font set for the labels that follow, so each section has to start with its
// heading.
void heading(Canvas& g, const std::string& text, double y) {
  g.setFont("700 18px sans-serif");
  label(g, text, kMargin, y, "#ffffff");
  g.setFont("500 11px sans-serif");
}

// Like the other section painters, takes the y to start at and returns the y where the next
// section may begin.
int drawMotifs(Canvas& g, int y) {
  heading(g, "Motifs", y);
  y += 16;
  // Repeats the names in the motif table by hand; a motif added there shows up here only when
  // listed too. Thirteen cells of 76 from x = 24 end at 1012, inside the sheet's 1040.
  const char* motifs[] = {"snowflake", "firework", "crescent", "lantern", "blossom", "sun",     "leaf",
                          "pumpkin",   "star",     "heart",    "gift",    "bat",     "confetti"};
  constexpr int kCell = 76;
  int x = kMargin;
  for (const char* m : motifs) {
    g.setFillStyle("#262c45");
    g.fillRect(x, y, kCell - 6, kCell - 6);
    meta::drawMotif(g, m, x + (kCell - 6) / 2.0, y + (kCell - 6) / 2.0, 24, "#ffffff", "#ff9a3c");
    g.setTextAlign(canvas::TextAlign::Center);
    label(g, m, x + (kCell - 6) / 2.0, y + kCell + 8);
    // Other labels count on left alignment, so it is put back after each centred one.
    g.setTextAlign(canvas::TextAlign::Left);
    x += kCell;
  }
  return y + kCell + 36;
}

// A row does not wrap. It starts at x = 144 and steps by 112, which leaves room for eight
// swatches; a ninth would start at 1040, the right edge of the sheet.
int drawSwatchRow(Canvas& g, int y, const std::string& title, const std::vector<const meta::Look*>& looks) {
  label(g, title, kMargin, y + kSwatch / 2.0);
  int x = kMargin + kRowLabel;
  for (const meta::Look* look : looks) {
    // Pixel ratio 1 gives a surface of exactly 72 x 72, matching the sheet's own pixels.
    const auto swatch = meta::paintSwatch(kSwatch, kSwatch, 1, look->palette, look->motif, look->style);
    g.drawImage(*swatch, x, y);
    g.setTextAlign(canvas::TextAlign::Center);
    label(g, look->style, x + kSwatch / 2.0, y + kSwatch + 14, "#8a93b8");
    g.setTextAlign(canvas::TextAlign::Left);
    x += kSwatchStep;
  }
  return y + kSwatch + 30;
}

// Starts a new row whenever the group changes from one look to the next. The group is the season,
// or the style for looks without one, so the order of the items decides the rows: a group that
// returns later gets a second row.
int drawSwatches(Canvas& g, int y, const std::vector<meta::Look>& items) {
  heading(g, "Swatches", y);
  y += 16;
  // Points into `items`, which must stay unchanged until the row is drawn.
  std::vector<const meta::Look*> row;
  std::string title;
  for (const meta::Look& look : items) {
    const std::string group = look.season.empty() ? look.style : look.season;
    if (group != title && !row.empty()) {
      y = drawSwatchRow(g, y, title, row);
      row.clear();
    }
    if (row.empty()) title = group;
    row.push_back(&look);
  }
  // The loop draws a row only when the next group begins, so the last one is still waiting here.
  return drawSwatchRow(g, y, title, row) + 16;
}

int drawSprites(Canvas& g, int y) {
  heading(g, "Effect sprites", y);
  y += 16;
  struct Effect {
    const char* kind;
    meta::Palette palette;
    bool gold;
  };
  const meta::Palette winter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};
  const meta::Palette autumn{"#e07a2e", "#4a2210", "#fff0e0", "#c4402a", "#ffd08a"};
  const meta::Palette halloween{"#ff7a1a", "#1c0f2e", "#ffe9d6", "#8a3cff", "#ffb347"};
  const meta::Palette newyear{"#6a5cff", "#120f3a", "#f1efff", "#ffd166", "#ff7ad9"};
  const meta::Palette eid{"#1f9e6e", "#0b2a20", "#eafff5", "#f3c86b", "#fff1b8"};
  const Effect effects[] = {
      {"snow", winter, false},
      {"snow", winter, true},
      {"petals", {"#f28cb3", "#5a2a48", "#fff0f6", "#8fd694", "#ffe3ef"}, false},
      {"leaves", autumn, false},
      {"leaves", autumn, true},
      {"bats", halloween, false},
      {"lanterns", eid, false},
      {"stars", meta::goldPalette(), true},
      {"confetti", newyear, false},
      {"sunbeams", {"#ffbf3c", "#7a3a12", "#fff6dc", "#2ec4c4", "#fff1a8"}, false},
  };
  platform::ManualClock clock;
  for (const Effect& e : effects) {
    // Reduced motion must be off here, since otherwise `set` turns every kind into `none` and
    // paints no atlas.
    meta::ParticleOverlay fx(clock, false);
    // The size affects only the number of particles, not the sprites shown here.
    fx.size(1280, 720);
    fx.set(e.kind, e.palette, e.gold);
    const gfx::SpriteLayer& layer = fx.layer();
    Canvas atlas(layer.cellSize * layer.cellCount, layer.cellSize);
    // The atlas holds premultiplied pixels; put them back on a surface to show them.
    std::vector<std::uint8_t> straight = layer.atlas;
    // Undoes the multiplication by alpha: 100 at alpha 128 becomes 199, one short of the original
    // 200 through rounding. The loop condition skips fully transparent pixels, which would divide
    // by zero. A premultiplied channel never exceeds its alpha, so the result fits a byte.
    for (std::size_t i = 0; i < straight.size(); i += 4)
      for (std::size_t c = 0; c < 3 && straight[i + 3]; ++c)
        straight[i + c] = static_cast<std::uint8_t>(straight[i + c] * 255 / straight[i + 3]);
    // Copies the sprites one pixel at a time as filled unit squares, because the colour has to be
    // handed over with straight alpha.
    for (int py = 0; py < atlas.height(); ++py)
      for (int px = 0; px < atlas.width(); ++px) {
        const std::uint8_t* p = &straight[(py * atlas.width() + px) * 4];
        if (!p[3]) continue;
        atlas.setFillRgba(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0);
        atlas.fillRect(px, py, 1, 1);
      }
    label(g, std::string(e.kind) + (e.gold ? " (gold)" : ""), kMargin, y + 28);
    // A backdrop 4 px larger on each side, so that pale sprites stand out from the sheet.
    g.setFillStyle("#3a4a6a");
    g.fillRect(kMargin + kRowLabel - 4, y - 4, atlas.width() + 8, atlas.height() + 8);
    g.drawImage(atlas, kMargin + kRowLabel, y);
    y += layer.cellSize + 14;
  }
  return y;
}

}  // namespace

// Exits with 2 on wrong usage, 1 when the picture cannot be written and 0 on success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: looks_sheet <out.png>\n");
    return 2;
  }
  const std::vector<meta::LookSlot> slots{{"kart", "Kart paint", "kart paint"},
                                          {"trail", "Boost trails", "boost trail"}};
  const std::vector<meta::Look> items = meta::buildCatalogue(slots, meta::builtinCalendar().seasons);
  // The surface is taller than the content is meant to be and is cropped at the end. The final y
  // must stay within 2400, because that many rows are copied out of it.
  Canvas g(kWidth, 2400);
  g.setFillStyle("#141829");
  g.fillRect(0, 0, kWidth, 2400);
  int y = kMargin + 16;
  y = drawMotifs(g, y);
  y = drawSwatches(g, y, items);
  y = drawSprites(g, y);

  gfx::Image image{kWidth, y, {}};
  const std::vector<std::uint8_t> rgba = g.rgba();
  // Keeps the top y rows at four bytes a pixel: y = 1000 takes 4,160,000 bytes. The cast makes the
  // product use the iterator's wider type.
  image.rgba.assign(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(kWidth) * y * 4);
  if (!gfx::savePng(image, argv[1])) {
    std::fprintf(stderr, "looks_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
