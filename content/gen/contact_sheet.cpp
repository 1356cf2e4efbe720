/*
 * Draws one large picture of the generated content by reading the files back from the content
 * folder. Models are rasterised, portraits decoded and SVGs rendered into images, which a small
 * canvas class paints with Cairo beside text set by Pango. Images hold straight RGBA while Cairo
 * wants premultiplied pixels, so each one is converted on its way in and the finished canvas is
 * converted back. The layout runs from top to bottom with a single y position that each section
 * moves on. A file that cannot be read or decoded ends the run with an exception.
 */
#include "content/gen/contact_sheet.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <webp/decode.h>

#include "content/gen/font_registry.h"
#include "content/gen/gltf_reader.h"
#include "content/gen/icons.h"
#include "content/gen/kart_models.h"
#include "content/gen/prop_models.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

std::string readText(const fs::path& path) {
  // Binary mode matters because WebP data passes through here as well as SVG text.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream buffer;
  buffer << file.rdbuf();
  return buffer.str();
}

Image decodeWebp(const fs::path& path) {
  const std::string bytes = readText(path);
  int w = 0, h = 0;
  std::uint8_t* data = WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &w, &h);
  if (data == nullptr) throw std::runtime_error("cannot decode " + path.string());
  Image out = Image::blank(w, h);
  // The decoder returns tightly packed rows of four bytes per pixel, so one copy fills the whole
  // image. The decoder's buffer must go back through WebPFree.
  std::copy(data, data + static_cast<std::size_t>(w) * h * 4, out.rgba.begin());
  WebPFree(data);
  return out;
}

// Converts straight RGBA to Cairo's ARGB32, a native-endian 32-bit word with alpha on top and
// colours multiplied by alpha.
Surface toSurface(const Image& image) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height), &cairo_surface_destroy);
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.pixel(x, y);
      const std::uint32_t a = p[3];
      // Adding 127 rounds to the nearest value: a colour of 255 at alpha 128 gives (32640 + 127) /
      // 255 = 128.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  // Cairo must be told that the pixels were written behind its back, or it may use stale contents.
  cairo_surface_mark_dirty(s.get());
  return s;
}

Image fromSurface(cairo_surface_t* surface) {
  // Finishes pending drawing before the pixels are read directly. At full alpha premultiplied and
  // straight colours are equal, so the loop needs no division.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Image out = Image::blank(w, h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = out.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(row[x] >> 16);
      p[1] = static_cast<std::uint8_t>(row[x] >> 8);
      p[2] = static_cast<std::uint8_t>(row[x]);
      p[3] = 255;  // the sheet is painted on an opaque ground
    }
  }
  return out;
}

// A canvas in pixels with its origin at the top left, where later drawing covers earlier. It owns
// its surface and context, and copying is deleted because two copies would destroy the same
// context. The font registry is only referenced and must outlive it.
class Sheet {
 public:
  Sheet(int width, int height, FontRegistry& fonts)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy),
        cr_(cairo_create(surface_.get())),
        fonts_(fonts) {
    cairo_set_source_rgb(cr_, 0x13 / 255.0, 0x18 / 255.0, 0x24 / 255.0);
    cairo_paint(cr_);
  }
  ~Sheet() { cairo_destroy(cr_); }
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  void panel(double x, double y, double w, double h, double grey) {
    cairo_set_source_rgb(cr_, grey * 0.9, grey * 0.95, grey);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }

  void image(const Image& image, double x, double y, double w, double h) {
    Surface s = toSurface(image);
    // Save and restore keep the shift and scale from reaching later drawing. Both must be set
    // before the source, because Cairo fixes a source to the transform in force when it is set.
    // The image is stretched to w × h without keeping its proportions: 128 pixels drawn at 32
    // scale by 0.25.
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, w / image.width, h / image.height);
    cairo_set_source_surface(cr_, s.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }

  // Here x and y are the top left corner of the text's layout, not its baseline. The colour is
  // 0xRRGGBB, and the light default suits the dark ground, so labels on light panels pass a dark
  // one.
  void text(const std::string& text, double x, double y, const std::string& font, unsigned rgb = 0xe8edf5) {
    PangoContext* context = pango_font_map_create_context(fonts_.fontMap());
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string(font.c_str());
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_set_source_rgb(cr_, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    pango_font_description_free(description);
    g_object_unref(layout);
    g_object_unref(context);
  }

  Image finish() { return fromSurface(surface_.get()); }

 private:
  // Declared before cr_ because members are initialised in this order and the context is created
  // from the surface.
  Surface surface_;
  cairo_t* cr_;
  FontRegistry& fonts_;
};

Image renderModel(const fs::path& file, int size, glm::vec3 viewFrom) {
  const GltfFile gltf(file);
  if (!gltf.ok()) throw std::runtime_error("cannot load " + file.string() + ": " + gltf.error());
  RasterView view;
  view.width = size;
  view.height = size;
  view.supersample = 3;
  view.viewFrom = viewFrom;
  view.margin = 0.08f;
  view.groundShadow = true;
  return renderTriangles(gltf.triangles(), view);
}

std::string extentsText(const fs::path& file) {
  // Does not check whether the file loaded; the caller renders the same file first, and
  // renderModel throws if it did not.
  const GltfFile gltf(file);
  const Bounds b = gltf.accessorBounds();
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "(%.3f, %.3f, %.3f) – (%.3f, %.3f, %.3f)", b.min.x, b.min.y, b.min.z, b.max.x,
                b.max.y, b.max.z);
  return buffer;
}

}  // namespace

Image renderContactSheet(const fs::path& contentDir) {
  FontRegistry fonts;
  if (addInterfaceFont(fonts, contentDir / "assets") != 2) throw std::runtime_error("the interface font did not load");
  const int kartCell = 300, propCell = 236, columns = 5;
  // Division rounded up: 11 props in 5 columns give (11 + 4) / 5 = 3 rows.
  const int propRows = static_cast<int>((propTable().size() + columns - 1) / columns);
  const int width = columns * kartCell + 40;
  // These terms must keep up with the steps of y below, since Cairo silently clips what falls
  // outside. With 3 prop rows the height is 80 + 340 + 240 + 870 + 460 = 1990.
  const int height = 80 + (kartCell + 40) + (kartCell - 60) + propRows * (propCell + 54) + 260 + 200;
  Sheet sheet(width, height, fonts);
  sheet.text("skidlark — built-in content", 20, 16, "Fredoka Bold 30px", 0xffd23a);

  int y = 70;
  int column = 0;
  for (const KartInfo& kart : kartTable()) {
    // Kart rows do not wrap. A fifth panel ends at 20 + 4 × 300 + 290 = 1510 of 1540 pixels, and a
    // sixth would run off the sheet.
    const double x = 20 + column * kartCell;
    sheet.panel(x, y, kartCell - 10, kartCell + 30, 0.82);
    const fs::path file = contentDir / "models" / (std::string(kart.id) + ".glb");
    sheet.image(renderModel(file, kartCell - 10, {1.0f, 0.6f, 1.3f}), x, y, kartCell - 10, kartCell - 10);
    sheet.text(std::string(kart.name) + "  " + std::string(kart.id), x + 8, y + kartCell - 12, "Fredoka Semi-Bold 17px",
               0x131824);
    ++column;
  }
  y += kartCell + 40;
  // The same karts from behind and above, as the race camera sees them.
  column = 0;
  for (const KartInfo& kart : kartTable()) {
    const double x = 20 + column * kartCell;
    sheet.panel(x, y, kartCell - 10, kartCell - 70, 0.72);
    const fs::path file = contentDir / "models" / (std::string(kart.id) + ".glb");
    // The picture is 230 wide in a 290 panel, so 30 on each side centres it.
    sheet.image(renderModel(file, kartCell - 70, {-0.35f, 0.55f, -1.0f}), x + 30, y, kartCell - 70, kartCell - 70);
    ++column;
  }
  y += kartCell - 60;
  column = 0;
  for (const PropInfo& prop : propTable()) {
    // The step of 236 + 64 = 300 equals the kart cell, which lines the columns up with the rows
    // above.
    const double x = 20 + column * (propCell + 64);
    const fs::path file = contentDir / "models" / (std::string(prop.name) + ".glb");
    sheet.panel(x, y, propCell + 54, propCell + 46, 0.78);
    sheet.image(renderModel(file, propCell, {0.9f, 0.7f, 1.4f}), x + 27, y, propCell, propCell);
    sheet.text(std::string(prop.name), x + 6, y + propCell - 4, "Fredoka Semi-Bold 16px", 0x131824);
    sheet.text(extentsText(file), x + 6, y + propCell + 18, "Fredoka Semi-Bold 11px", 0x3a4660);
    if (++column == columns) {
      column = 0;
      y += propCell + 54;
    }
  }
  // A full last row has already moved y when it wrapped, so only a partly filled one moves it
  // here.
  if (column != 0) y += propCell + 54;

  // Portraits at full size and at the results list's 34 × 34, on the kart button's ground.
  sheet.text("Portraits", 20, y, "Fredoka Bold 20px", 0x5cbde0);
  y += 34;
  column = 0;
  for (const KartInfo& kart : kartTable()) {
    const Image portrait = decodeWebp(contentDir / "karts" / (std::string(kart.id) + ".webp"));
    const double x = 20 + column * 290;
    sheet.panel(x, y, 160, 160, 0.1);
    sheet.image(portrait, x, y, 160, 160);
    sheet.panel(x + 180, y + 60, 34, 34, 0.1);
    sheet.image(portrait, x + 180, y + 60, 34, 34);
    sheet.text(std::string(kart.name), x + 172, y + 104, "Fredoka Semi-Bold 16px");
    ++column;
  }
  y += 200;

  // Logo on the splash colour, icons, and type samples.
  const std::string logo = readText(contentDir / "lumora-logo.svg");
  sheet.image(renderSvg(logo, 340, 88), 20, y + 10, 340, 88);
  sheet.text("A LUMORA GAME BY BRINDLE", 24, y + 110, "Fredoka Bold 15px", 0x98a2b3);
  // Rendered once and scaled down by Cairo for the two small copies, whose offsets put all three
  // bottom edges at y + 128.
  const Image icon = renderSvg(readText(contentDir / "favicon.svg"), 128, 128);
  sheet.image(icon, 400, y, 128, 128);
  sheet.image(icon, 540, y + 96, 32, 32);
  sheet.image(icon, 580, y + 112, 16, 16);
  sheet.text("Fredoka 600 — Race again · Next race · 1:23.45", 640, y + 6, "Fredoka Semi-Bold 24px");
  sheet.text("Fredoka 700 — Race again · Next race · 1:23.45", 640, y + 46, "Fredoka Bold 24px");
  sheet.text("🏆 ⏱️ 🔥 🛢️ 🚀 🛡️ 🔇 🔊", 640, y + 90, "Fredoka Bold 30px");
  sheet.text("🏆 Grand Prix champion!", 640, y + 140, "Fredoka Bold 24px", 0xffe27a);
  return sheet.finish();
}

}  // namespace content
