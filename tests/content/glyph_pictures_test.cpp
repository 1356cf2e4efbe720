// The symbols and emoji of the game's texts come from the built-in glyph fonts, whatever the
// machine has installed: every one is shaped with a built-in font (never a missing-glyph box or a
// system font), the emoji in colour, and each glyph drawn alone through the overlay at the HUD's
// and the menu's sizes matches its reference picture. The same test runs in the Windows build
// under Wine, against the pictures made on Linux.
//
// SKIDLARK_WRITE_GLYPH_REFERENCES=1 writes the reference pictures instead of comparing.
#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/text_glyphs.h"
#include "platform/overlay/build.h"
#include "platform/overlay/overlay.h"
#include "platform/overlay/text_engine.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string utf8(char32_t c) {
  gchar text[8] = {};
  g_unichar_to_utf8(static_cast<gunichar>(c), text);
  return text;
}

std::string codePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(c));
  return text;
}

// The glyphs that draw something: the variation selector only picks the emoji form of the
// character before it.
std::vector<char32_t> drawnGlyphs() {
  std::vector<char32_t> glyphs;
  for (char32_t c : content::kTextGlyphs)
    if (c != U'\uFE0F') glyphs.push_back(c);
  return glyphs;
}

// A text engine with the built-in fonts as the game loads them from its content.
overlay::TextEngine& builtInText() {
  static overlay::TextEngine engine;
  static const bool loaded = [] {
    const fs::path assets = fs::path(SKIDLARK_CONTENT_DIR) / "assets";
    bool ok = engine.addFont(readBytes(assets / "fredoka-latin-600-normal-CcrEjrB4.woff"), "Fredoka") &&
              engine.addFont(readBytes(assets / "fredoka-latin-700-normal-C8FeHd3X.woff"), "Fredoka");
    for (std::string_view file : content::kGlyphFontFiles)
      ok = engine.addGlyphFont(readBytes(fs::path(SKIDLARK_CONTENT_DIR) / file)) && ok;
    return ok;
  }();
  EXPECT_TRUE(loaded) << "the built-in fonts did not load from " << SKIDLARK_CONTENT_DIR;
  return engine;
}

struct Shaped {
  std::vector<std::string> families;  // of each run's font
  int unknown = 0;                    // glyphs drawn as a missing-glyph box
};

Shaped shape(const std::string& text, int weight) {
  overlay::TextEngine& engine = builtInText();
  PangoContext* context = pango_font_map_create_context(engine.fontMap());
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, "Fredoka");
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
  pango_font_description_set_absolute_size(desc, 32 * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, text.c_str(), -1);
  Shaped out;
  for (GSList* l = pango_layout_get_line_readonly(layout, 0)->runs; l; l = l->next) {
    const auto* run = static_cast<PangoGlyphItem*>(l->data);
    PangoFontDescription* got = pango_font_describe(run->item->analysis.font);
    out.families.emplace_back(pango_font_description_get_family(got));
    pango_font_description_free(got);
    for (int i = 0; i < run->glyphs->num_glyphs; ++i)
      out.unknown += (run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
  }
  pango_font_description_free(desc);
  g_object_unref(layout);
  g_object_unref(context);
  return out;
}

bool isGlyphFamily(const std::vector<std::string>& families) {
  return !families.empty() && std::all_of(families.begin(), families.end(), [](const std::string& family) {
    return family.rfind("skidlark glyphs ", 0) == 0;
  });
}

// The second glyph font is the colour one.
bool isEmoji(char32_t c) { return shape(utf8(c), 700).families == std::vector<std::string>{"skidlark glyphs 2"}; }

TEST(GlyphFonts, EveryGlyphIsShapedWithABuiltInGlyphFont) {
  for (char32_t c : drawnGlyphs()) {
    for (int weight : {600, 700}) {
      const Shaped plain = shape(utf8(c), weight);
      EXPECT_EQ(plain.unknown, 0) << "U+" << codePoint(c);
      EXPECT_TRUE(isGlyphFamily(plain.families))
          << "U+" << codePoint(c) << " is drawn in " << (plain.families.empty() ? "nothing" : plain.families[0]);
      if (!isEmoji(c)) continue;
      // Emoji that have a text form too are written with the selector that asks for the emoji.
      const Shaped selected = shape(utf8(c) + utf8(U'\uFE0F'), weight);
      EXPECT_EQ(selected.unknown, 0) << "U+" << codePoint(c) << " U+FE0F";
      EXPECT_EQ(selected.families, plain.families) << "U+" << codePoint(c) << " U+FE0F";
    }
  }
  // Letters stay in the interface font around them.
  const Shaped label = shape("\xE2\x86\x90 Back", 600);
  ASSERT_EQ(label.families.size(), 2u);
  EXPECT_NE(label.families[1].find("Fredoka"), std::string::npos) << label.families[1];
}

// One glyph drawn alone by the overlay, in the text colour `colour` (white as on the HUD) on the
// HUD's dark blue, in a square cell.
class GlyphCell {
 public:
  explicit GlyphCell(int size, const char* colour = "#ffffff") : cell_(size * 2) {
    ui_ = std::make_unique<overlay::Overlay>(builtInText(), sheet_);
    ui_->setViewport(static_cast<float>(cell_), static_cast<float>(cell_), 1);
    label_ =
        &ui_->root().append(overlay::el("div", {.style = overlay::Style()
                                                             .absolute()
                                                             .left(0)
                                                             .top(0)
                                                             .size(static_cast<float>(cell_), static_cast<float>(cell_))
                                                             .centred()
                                                             .font(static_cast<float>(size))
                                                             .color(colour)
                                                             .textWrap(false)}));
  }
  // The cell's pixels (Cairo's premultiplied ARGB) with `c` drawn in it.
  cairo_surface_t* draw(char32_t c, double& now) {
    label_->setText(utf8(c));
    now += 1;
    ui_->update(now);
    ui_->paint();
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cell_, cell_);
    cairo_t* cr = cairo_create(shot);
    cairo_set_source_rgb(cr, 0x0f / 255.0, 0x14 / 255.0, 0x28 / 255.0);
    cairo_paint(cr);
    ui_->composeInto(cr);
    cairo_destroy(cr);
    cairo_surface_flush(shot);
    return shot;
  }

 private:
  int cell_;
  overlay::Stylesheet sheet_;
  std::unique_ptr<overlay::Overlay> ui_;
  overlay::Element* label_ = nullptr;
};

struct Comparison {
  double meanDifference = 1;  // over the pixels either picture inks, per channel, 0 to 1
  double maxDifference = 1;
  int inked = 0;  // pixels that differ from the background in the picture drawn now
};

Comparison compare(cairo_surface_t* drawn, cairo_surface_t* reference) {
  Comparison out;
  const int w = cairo_image_surface_get_width(drawn), h = cairo_image_surface_get_height(drawn);
  if (cairo_surface_status(reference) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(reference) != w ||
      cairo_image_surface_get_height(reference) != h)
    return out;
  const unsigned char* a = cairo_image_surface_get_data(drawn);
  const unsigned char* b = cairo_image_surface_get_data(reference);
  const int sa = cairo_image_surface_get_stride(drawn), sb = cairo_image_surface_get_stride(reference);
  const int background[3] = {0x28, 0x14, 0x0f};  // blue, green, red as Cairo lays them out
  double sum = 0, max = 0;
  int counted = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = a + y * sa + x * 4;
      const unsigned char* q = b + y * sb + x * 4;
      auto inks = [&background](const unsigned char* px) {
        return std::abs(px[0] - background[0]) + std::abs(px[1] - background[1]) + std::abs(px[2] - background[2]) > 24;
      };
      const bool inkP = inks(p), inkQ = inks(q);
      out.inked += inkP;
      if (!inkP && !inkQ) continue;
      ++counted;
      for (int ch = 0; ch < 3; ++ch) {
        const double d = std::abs(p[ch] - q[ch]) / 255.0;
        sum += d;
        max = std::max(max, d);
      }
    }
  }
  out.meanDifference = counted ? sum / (3.0 * counted) : 0;
  out.maxDifference = max;
  return out;
}

// The menu's small texts and the pause button, the menu's buttons, and the HUD's item slot.
constexpr int kSizes[] = {15, 24, 40};

TEST(GlyphFonts, EachGlyphMatchesItsReferencePictureAtTheHudAndMenuSizes) {
  const fs::path references = SKIDLARK_GLYPH_REFERENCES;
  const bool write = std::getenv("SKIDLARK_WRITE_GLYPH_REFERENCES") != nullptr;
  double now = 0;
  std::printf("%-8s %4s %10s %10s %7s\n", "glyph", "px", "mean diff", "max diff", "inked");
  for (int size : kSizes) {
    GlyphCell cell(size);
    for (char32_t c : drawnGlyphs()) {
      std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> drawn(cell.draw(c, now),
                                                                               &cairo_surface_destroy);
      const fs::path file = references / (codePoint(c) + "-" + std::to_string(size) + ".png");
      if (write) {
        fs::create_directories(references);
        ASSERT_EQ(cairo_surface_write_to_png(drawn.get(), file.string().c_str()), CAIRO_STATUS_SUCCESS) << file;
        continue;
      }
      std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> reference(
          cairo_image_surface_create_from_png(file.string().c_str()), &cairo_surface_destroy);
      ASSERT_EQ(cairo_surface_status(reference.get()), CAIRO_STATUS_SUCCESS) << "no reference picture " << file;
      const Comparison result = compare(drawn.get(), reference.get());
      std::printf("U+%-6s %4d %10.4f %10.4f %7d\n", codePoint(c).c_str(), size, result.meanDifference,
                  result.maxDifference, result.inked);
      EXPECT_LT(result.meanDifference, 0.03) << "U+" << codePoint(c) << " at " << size << " px differs from " << file;
      // Drawn at the text's size: a glyph fills a good part of its em square, not a speck of it.
      EXPECT_GT(result.inked, size * size / 8) << "U+" << codePoint(c) << " at " << size << " px";
    }
  }
  if (write) GTEST_SKIP() << "wrote the reference pictures to " << references;
}

// A colour emoji looks the same in any text colour; a symbol takes the text's colour, as a
// monochrome stand-in for an emoji would.
TEST(GlyphFonts, EmojiKeepTheirColoursAndSymbolsTakeTheTextsColour) {
  GlyphCell white(40), red(40, "#ff0000");
  double now = 0;
  for (char32_t c : drawnGlyphs()) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> inWhite(white.draw(c, now),
                                                                               &cairo_surface_destroy);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> inRed(red.draw(c, now), &cairo_surface_destroy);
    const double difference = compare(inWhite.get(), inRed.get()).meanDifference;
    if (isEmoji(c)) {
      EXPECT_LT(difference, 0.001) << "U+" << codePoint(c) << " should keep its own colours";
    } else {
      EXPECT_GT(difference, 0.2) << "U+" << codePoint(c) << " should take the text's colour";
    }
  }
}

}  // namespace
