// The interface font loads from the content table's own files and renders at the weights the
// screens use, and the emoji of the screens' texts come
// out in colour: a monochrome fallback glyph would take the text's white, a colour emoji keeps its
// own colours.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "content/gen/font_registry.h"
#include "platform/overlay/woff.h"
#include "tests/content/content_paths.h"

using content_test::contentDir;

namespace {

// A missing file gives an empty vector, not an error.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Ink {
  double coverage = 0;  // summed alpha of the text, in pixels
  int foreign = 0;      // opaque pixels in another colour than the white the text is drawn in
};

// Renders white text on a transparent surface and measures it.
Ink render(content::FontRegistry& fonts, const std::string& text, const std::string& font) {
  // The surface frees itself, while the Cairo and Pango objects below are released by hand, so a
  // return added between them would leak.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 900, 120), &cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  // The context comes from the registry's own font map, not Pango's default one, so the fonts
  // added to `fonts` are the ones searched.
  PangoContext* context = pango_font_map_create_context(fonts.fontMap());
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* description = pango_font_description_from_string(font.c_str());
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 4, 4);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(description);
  g_object_unref(layout);
  g_object_unref(context);
  cairo_destroy(cr);
  // Cairo may hold back drawing, so it has to be flushed before the pixels are read directly.
  cairo_surface_flush(surface.get());
  Ink ink;
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < 120; ++y) {
    // The stride is in bytes and may exceed 900 * 4, so rows are found through it. ARGB32 pixels
    // are whole 32-bit words in native byte order, so the shifts below hold on any machine.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < 900; ++x) {
      const int a = static_cast<int>(row[x] >> 24);
      // Edge pixels count in part: an alpha of 128 adds about 0.5.
      ink.coverage += a / 255.0;
      const int r = (row[x] >> 16) & 0xff, g = (row[x] >> 8) & 0xff, b = row[x] & 0xff;  // premultiplied
      // Premultiplied white has every channel equal to its alpha. At alpha 220 white gives a
      // lowest channel of 220, not below 160, while a red of 220, 40, 40 gives 40 and counts.
      // Faint edge pixels, alpha 200 or less, are skipped.
      if (a > 200 && std::min({r, g, b}) < a - 60) ++ink.foreign;
    }
  }
  return ink;
}

// Pango may answer a request with a substitute font, so this asks the loaded font for its own
// family instead of trusting the request. The result is empty when nothing loads.
std::string familyFor(content::FontRegistry& fonts, const std::string& font) {
  PangoContext* context = pango_font_map_create_context(fonts.fontMap());
  PangoFontDescription* description = pango_font_description_from_string(font.c_str());
  PangoFont* loaded = pango_font_map_load_font(fonts.fontMap(), context, description);
  std::string family;
  if (loaded != nullptr) {
    PangoFontDescription* got = pango_font_describe(loaded);
    // Copied into the string before `got` is freed, since the name belongs to the description.
    family = pango_font_description_get_family(got);
    pango_font_description_free(got);
    g_object_unref(loaded);
  }
  pango_font_description_free(description);
  g_object_unref(context);
  return family;
}

TEST(InterfaceFont, BothWeightsLoadAsFredokaAndBoldIsHeavier) {
  content::FontRegistry fonts;
  ASSERT_EQ(content::addInterfaceFont(fonts, contentDir() / "assets"), 2);
  EXPECT_EQ(familyFor(fonts, "Fredoka Semi-Bold 24px"), "Fredoka");
  EXPECT_EQ(familyFor(fonts, "Fredoka Bold 24px"), "Fredoka");
  const std::string sample = "Race again · Next race · 1:23.45";
  const double semibold = render(fonts, sample, "Fredoka Semi-Bold 32px").coverage;
  const double bold = render(fonts, sample, "Fredoka Bold 32px").coverage;
  // Shows that text was drawn at all, so that the ratio below compares two real renderings. With a
  // semibold coverage of 2000, bold must exceed 2080.
  EXPECT_GT(semibold, 1000.0);
  EXPECT_GT(bold, semibold * 1.04) << "700 should come out visibly heavier than 600";
}

TEST(InterfaceFont, WithoutTheFilesTheFamilyIsNotFound) {
  content::FontRegistry fonts;
  EXPECT_EQ(content::addInterfaceFont(fonts, "/nonexistent"), 0);
  EXPECT_NE(familyFor(fonts, "Fredoka Bold 24px"), "Fredoka");
}

TEST(InterfaceFont, ScreenEmojiRenderInColour) {
  content::FontRegistry fonts;
  content::addInterfaceFont(fonts, contentDir() / "assets");
  for (const char* emoji : {"🏆", "⏱️", "🔥", "🛢️", "🚀", "🛡️", "🔇", "🔊"}) {
    EXPECT_GT(render(fonts, emoji, "Fredoka Bold 48px").foreign, 150) << emoji;
  }
  // The counterpart of the emoji check: white letters must give no foreign pixel, or the count
  // would not tell colour from plain text.
  EXPECT_EQ(render(fonts, "Grand Prix", "Fredoka Bold 48px").foreign, 0) << "plain text stays white";
}

TEST(InterfaceFont, ShippedWoffFilesUnpackToTrueType) {
  for (const content::FontFile& font : content::kFontFiles) {
    // unwrapWoff is tried on the WOFF files only; WOFF2 packs its tables in another way.
    if (font.woff2) continue;
    const std::string name(font.tableName);
    const auto woff = readBytes(contentDir() / "assets" / name);
    const auto sfnt = overlay::unwrapWoff(woff);
    ASSERT_TRUE(sfnt.has_value()) << name;
    // TrueType outlines, and the size the WOFF header promises.
    EXPECT_EQ((*sfnt)[0], 0x00);
    EXPECT_EQ((*sfnt)[1], 0x01);
    // Bytes 16 to 19 of a WOFF header hold the unpacked size, highest byte first: 0, 1, 44, 0
    // means 65536 + 11264 = 76800. The first byte is widened before its shift because 128 or more
    // shifted by 24 does not fit an int.
    const std::size_t promised = (std::size_t{woff[16]} << 24) | (woff[17] << 16) | (woff[18] << 8) | woff[19];
    EXPECT_EQ(sfnt->size(), promised) << name;
  }
}

}  // namespace
