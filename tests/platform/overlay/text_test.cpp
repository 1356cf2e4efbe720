// Text with the built-in font: the family really in use, weights, tabular digits, letter
// spacing, upper case, wrapping and colour emoji.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

class Text : public OverlayTest {
 protected:
  Element& label(std::string text, Style style) {
    return add(el("span", {.text = std::move(text), .style = style.alignSelf(Align::Start).textWrap(false)}));
  }
};

TEST_F(Text, BuiltInFontAnswersToItsNameAtBothWeights) {
  const std::string semibold = sharedText().resolvedFamily("Fredoka", 600);
  const std::string bold = sharedText().resolvedFamily("Fredoka", 700);
  EXPECT_NE(semibold.find("Fredoka"), std::string::npos) << semibold;
  EXPECT_NE(bold.find("Fredoka"), std::string::npos) << bold;
}

TEST(TextFonts, DamagedOrUnreadableFontsAreRefused) {
  TextEngine engine;
  const std::string dir = SKIDLARK_FONT_DIR;
  auto woff = readFile(dir + "/fredoka-latin-700-normal.woff");
  ASSERT_GT(woff.size(), 1000u);
  EXPECT_FALSE(engine.addFont(readFile(dir + "/fredoka-latin-700-normal.woff2"), "Fredoka"));
  EXPECT_FALSE(engine.addFont(std::vector<std::uint8_t>(woff.begin(), woff.begin() + 200), "Fredoka"));
  std::vector<std::uint8_t> garbled = woff;
  for (std::size_t i = 400; i < 600; ++i) garbled[i] ^= 0x5a;
  EXPECT_FALSE(engine.addFont(garbled, "Fredoka"));
  EXPECT_FALSE(engine.addFont(std::vector<std::uint8_t>(64, 7), "Fredoka"));
  EXPECT_TRUE(engine.addFont(woff, "Fredoka"));
  EXPECT_NE(engine.resolvedFamily("Fredoka", 700).find("Fredoka"), std::string::npos);
}

bool addBuiltInFonts(TextEngine& engine) { return test_support::addPackageFonts(engine, SKIDLARK_FONT_DIR); }

// Draws `text` in the engine's Fredoka at 40 px on a small image and returns its pixels.
std::vector<std::uint8_t> drawnWith(TextEngine& engine, const char* text) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 240, 60);
  cairo_t* cr = cairo_create(surface);
  PangoContext* context = pango_font_map_create_context(engine.fontMap());
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* desc = pango_font_description_from_string("Fredoka Bold 40px");
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, text, -1);
  pango_cairo_show_layout(cr, layout);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint8_t> pixels(data, data + cairo_image_surface_get_stride(surface) * 60);
  pango_font_description_free(desc);
  g_object_unref(layout);
  g_object_unref(context);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pixels;
}

// A user name in any script ends up in the temporary folder's path; the built-in font must draw
// the same from there, and its copy must go with the engine.
TEST(TextFonts, TheBuiltInFontDrawsTheSameFromATemporaryFolderOfAnyName) {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / ("text-fonts-" + std::to_string(getpid()));
  const fs::path named = base / fs::path(u8"Jos\u00e9 M\u00fcller") / fs::path(u8"\u0418\u0432\u0430\u043d");
  fs::create_directories(named);
  std::vector<std::uint8_t> expected;
  {
    TextEngine plain;
    ASSERT_TRUE(addBuiltInFonts(plain));
    expected = drawnWith(plain, "Skidlark 42");
  }
  ASSERT_GT(std::count_if(expected.begin(), expected.end(), [](std::uint8_t a) { return a > 128; }), 200);
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  setenv("TMPDIR", named.c_str(), 1);
  {
    TextEngine engine;
    const bool added = addBuiltInFonts(engine);
    before ? setenv("TMPDIR", kept.c_str(), 1) : unsetenv("TMPDIR");
    ASSERT_TRUE(added);
    EXPECT_FALSE(fs::is_empty(named));
    EXPECT_EQ(drawnWith(engine, "Skidlark 42"), expected);
  }
  EXPECT_TRUE(fs::is_empty(named));
  fs::remove_all(base);
}

TEST_F(Text, MeasuresWithTheFontsRules) {
  make(2000, 600);
  auto& plain = label("skidlark", Style().font(58));
  auto& semi = label("skidlark", Style().font(58, 600));
  auto& spaced = label("skidlark", Style().font(58).letterSpacingEm(0.3f));
  auto& upper = label("kart racer", Style().font(14).uppercase(true));
  auto& lower = label("KART RACER", Style().font(14));
  auto& ones = label("1111", Style().font(26).tabularNums(true));
  auto& zeros = label("0000", Style().font(26).tabularNums(true));
  auto& clockA = label("1:11.11", Style().font(26).tabularNums(true));
  auto& clockB = label("0:48.09", Style().font(26).tabularNums(true));
  auto& proportional = label("1111", Style().font(26));
  auto& line1 = label("Loading", Style().font(22).lineHeight(1));
  frame();
  // A bold 58 px word of eight letters in the round, narrow built-in face (a fallback face such
  // as DejaVu is much wider, missing glyphs wider still).
  EXPECT_GT(plain.box().w, 200);
  EXPECT_LT(plain.box().w, 260);
  EXPECT_NE(semi.box().w, plain.box().w);
  // Spacing follows each of the eight letters.
  EXPECT_NEAR(spaced.box().w - plain.box().w, 8 * 0.3f * 58, 2);
  EXPECT_EQ(upper.box(), (Rect{upper.box().x, upper.box().y, lower.box().w, lower.box().h}));
  EXPECT_LT(proportional.box().w, zeros.box().w - 4);  // the face's own ones are narrow
  EXPECT_NEAR(ones.box().w, zeros.box().w, 0.01);
  EXPECT_NEAR(clockA.box().w, clockB.box().w, 0.01);
  EXPECT_NEAR(line1.box().h, 22, 0.5);
}

TEST_F(Text, BaselineRowLinesUpTextOfDifferentSizes) {
  make(400, 200);
  // The race position: a big number, raised ordinal letters, then the kart count.
  auto& pos = add(
      el("div", {.style = Style().row().alignItems(Align::Baseline).alignSelf(Align::Start)},
         el("span", {.id = "n", .text = "2", .style = Style().font(54).lineHeight(1)}),
         el("span", {.id = "th", .text = "nd", .style = Style().font(22).alignSelf(Align::Start).margin({0, 0, 0, 2})}),
         el("span", {.id = "of", .text = "/5", .style = Style().font(20).margin({0, 0, 0, 4})})));
  frame();
  const Element& n = *pos.find("n");
  const Element& th = *pos.find("th");
  const Element& of = *pos.find("of");
  EXPECT_NEAR(n.box().y + n.baseline(), of.box().y + of.baseline(), 0.01);
  EXPECT_FLOAT_EQ(th.box().y, pos.box().y);  // raised to the top
  EXPECT_FLOAT_EQ(th.box().x, n.box().right() + 2);
  EXPECT_FLOAT_EQ(of.box().x, th.box().right() + 4);
}

TEST_F(Text, WrapsInsideItsBoxAndGrowsTaller) {
  make(400, 600);
  auto& p = add(el("p", {.text = "Items: drive through ? boxes. Press E to use it: nitro boost, oil slick behind you.",
                         .style = Style().width(200).font(14).lineHeight(1.45f)}));
  frame();
  EXPECT_NEAR(p.box().h, 14 * 1.45f * std::round(p.box().h / (14 * 1.45f)), 0.5);
  EXPECT_GE(p.box().h, 3 * 14 * 1.45f - 0.5f);
}

TEST_F(Text, ColourEmojiHaveWidthAndColour) {
  make(200, 100);
  auto& trophy = label("🏆", Style().font(40));
  frame();
  EXPECT_GT(trophy.box().w, 30);
  // Painted, the emoji is coloured, not white like the text colour.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100);
  cairo_t* cr = cairo_create(s);
  ui->composeInto(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const auto* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  int coloured = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const unsigned char* px = data + y * stride + x * 4;  // B G R A
      if (px[3] > 200 && std::abs(px[2] - px[0]) > 60) ++coloured;
    }
  cairo_surface_destroy(s);
  EXPECT_GT(coloured, 100);
}

#ifndef _WIN32
// Whether this process has the file mapped (FreeType maps the fonts it opens).
bool mapped(const std::string& file) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0) return true;
  return false;
}

// The file fontconfig picks for `pattern` among the system's fonts.
std::string systemFontFile(const char* pattern) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  FcConfigSubstitute(config, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, want, &result);
  FcChar8* file = nullptr;
  std::string out;
  if (found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<char*>(file);
  if (found) FcPatternDestroy(found);
  FcPatternDestroy(want);
  FcConfigDestroy(config);
  return out;
}

TEST_F(Text, EmojiBesideTheBuiltInFontLoadNoSystemTextFont) {
  const std::string sans = systemFontFile("sans-serif:bold"), emoji = systemFontFile("emoji");
  if (sans.empty() || emoji.empty() || sans == emoji) GTEST_SKIP() << "no system sans-serif and emoji fonts";
  if (mapped(sans)) GTEST_SKIP() << "an earlier test in this process loaded " << sans;
  make(300, 100);
  auto& button = label("🏆 Grand Prix", Style().font(16, 700));
  frame();
  EXPECT_GT(button.box().w, 60);
  EXPECT_TRUE(mapped(emoji)) << emoji;  // the trophy is drawn in the emoji font
  EXPECT_FALSE(mapped(sans)) << sans;   // and nothing needed the system's text font
}
#endif

}  // namespace
}  // namespace overlay::testing
