// The content generator: writes every file of the built-in content table into one folder, the
// Windows icon file for the executable's resources beside it, and the desktop icons a Linux
// install puts in the icon theme (ICON_DIR/hicolor/<size>/apps/APP_ID.png and .svg). APP_ID, the
// application identifier, also names the web manifest's id.
//
//   skidlark_content OUT_DIR FONT_DIR LICENCE_FILE ICO_FILE ICON_DIR APP_ID
//                    SYMBOL_FONT SYMBOL_LICENCE EMOJI_FONT EMOJI_LICENCE
//
// The glyph fonts are cut from SYMBOL_FONT and EMOJI_FONT (the system's DejaVu Sans Bold and Noto
// Color Emoji), each shipped with its licence. OUT_DIR is emptied first, so it holds exactly the
// table. The output depends only on the sources and the font files: running it twice gives the
// same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/font_names.h"
#include "content/gen/brand_art.h"
#include "content/gen/content_table.h"
#include "content/gen/glb_writer.h"
#include "content/gen/glyph_fonts.h"
#include "content/gen/icons.h"
#include "content/gen/image_io.h"
#include "content/gen/kart_models.h"
#include "content/gen/palette.h"
#include "content/gen/portraits.h"
#include "content/gen/prop_models.h"
#include "content/gen/web_entries.h"
#include "content/logo_picture.h"
#include "content/text_glyphs.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

std::vector<std::uint8_t> readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream buffer;
  buffer << file.rdbuf();
  const std::string text = buffer.str();
  return {text.begin(), text.end()};
}

Image paletteImage() {
  const Palette& palette = Palette::standard();
  Image image = Image::blank(Palette::kWidth, Palette::kHeight);
  // Replaces the blank buffer outright, so the palette must supply exactly kWidth × kHeight RGBA
  // pixels to match the image's size.
  image.rgba = palette.pixels();
  return image;
}

// The launcher icons of a Linux desktop: the tile at the hicolor theme's usual sizes and as SVG.
void writeDesktopIcons(const fs::path& dir, const std::string& name, const std::string& tile) {
  fs::remove_all(dir);
  for (int size : {48, 64, 128, 256}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    writeFile(dir / "hicolor" / folder / "apps" / (name + ".png"), encodePng(renderSvg(tile, size, size)));
  }
  writeFile(dir / "hicolor/scalable/apps" / (name + ".svg"), tile);
}

struct GlyphSources {
  fs::path symbolFont, symbolLicence, emojiFont, emojiLicence;
};

void writeGlyphFonts(const fs::path& out, const GlyphSources& sources) {
  const GlyphFonts cut = cutGlyphFonts(readFile(sources.symbolFont), readFile(sources.emojiFont), kTextGlyphs);
  writeFile(out / std::string(kGlyphFontFiles[0]), cut.symbols);
  writeFile(out / std::string(kGlyphFontLicences[0]), readFile(sources.symbolLicence));
  writeFile(out / std::string(kGlyphFontFiles[1]), cut.emoji);
  writeFile(out / std::string(kGlyphFontLicences[1]), readFile(sources.emojiLicence));
}

void generate(const fs::path& out, const fs::path& fonts, const fs::path& licence, const fs::path& ico,
              const fs::path& iconDir, const std::string& appId, const GlyphSources& glyphs) {
  fs::remove_all(out);
  fs::create_directories(out);

  const std::vector<std::uint8_t> palettePng = encodePng(paletteImage());
  writeFile(out / "models/Textures/colormap.png", palettePng);
  for (const KartInfo& kart : kartTable()) {
    const Model model = buildKart(kart.id);
    writeFile(out / "models" / (std::string(kart.id) + ".glb"), writeGlb(model, palettePng));
    writeFile(out / "karts" / (std::string(kart.id) + ".webp"), encodeWebp(renderPortrait(model)));
  }
  for (const PropInfo& prop : propTable()) {
    writeFile(out / "models" / (std::string(prop.name) + ".glb"), writeGlb(buildProp(prop.name), palettePng));
  }

  for (const FontFile& font : kFontFiles) {
    writeFile(out / "assets" / std::string(font.tableName), readFile(fonts / std::string(font.packageName)));
  }
  writeFile(out / "assets/fredoka-OFL.txt", readFile(licence));
  writeGlyphFonts(out, glyphs);

  FontRegistry registry;
  if (addInterfaceFont(registry, out / "assets") != 2) throw std::runtime_error("the interface font did not load");
  const std::string logo = logoSvg(registry);
  if (logo.empty()) throw std::runtime_error("the logo's wordmark came out empty");
  const auto picture = encodePng(renderSvg(logo, kLogoPictureWidth, kLogoPictureHeight));
  writeFile(out / "lumora-logo.svg", withEmbeddedPicture(logo, picture, kLogoPictureWidth, kLogoPictureHeight));
  writeFile(out / "lumora-mark.svg", markSvg());
  const std::string tile = tileSvg();
  writeFile(out / "favicon.svg", tile);
  writeFile(out / "icon-192.png", encodePng(renderSvg(tile, 192, 192)));
  writeFile(out / "icon-512.png", encodePng(renderSvg(tile, 512, 512)));
  writeFile(out / "apple-touch-icon.png", encodePng(renderSvg(tile, 180, 180)));
  writeFile(out / "icon-maskable-512.png", encodePng(renderSvg(maskableSvg(), 512, 512)));

  writeFile(out / "index.html", indexHtml());
  writeFile(out / "assets/index.css", indexCss());
  writeFile(out / "manifest.webmanifest", webManifest(appId));

  std::vector<Image> sizes;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) sizes.push_back(renderSvg(tile, size, size));
  writeFile(ico, buildIco(sizes));
  writeDesktopIcons(iconDir, appId, tile);

  // Every entry of the table must now exist, and nothing else.
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) files += entry.is_regular_file() ? 1 : 0;
  for (std::string_view path : contentTable()) {
    if (!fs::is_regular_file(out / std::string(path.substr(1)))) {
      throw std::runtime_error("missing table entry " + std::string(path));
    }
  }
  if (files != contentTable().size()) throw std::runtime_error("the output holds files outside the table");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 11) {
    std::fprintf(stderr,
                 "usage: %s OUT_DIR FONT_DIR LICENCE_FILE ICO_FILE ICON_DIR APP_ID SYMBOL_FONT SYMBOL_LICENCE "
                 "EMOJI_FONT EMOJI_LICENCE\n",
                 argv[0]);
    return 2;
  }
  try {
    generate(argv[1], argv[2], argv[3], argv[4], argv[5], argv[6], {argv[7], argv[8], argv[9], argv[10]});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "content generation failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
