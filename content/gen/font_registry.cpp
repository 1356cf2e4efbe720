/*
 * Gives Pango a font map over the system's fonts plus files added under a chosen family name.
 * addWoff unpacks its font to a temporary file and hands that to addFile, which registers it with
 * fontconfig and rewrites the family in its patterns. fontMap creates the Pango side on first use
 * from the same configuration, so fonts can be added before or after that.
 */
#include "content/gen/font_registry.h"

#include <fstream>
#include <sstream>

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include "content/font_names.h"
#include "platform/overlay/woff.h"

namespace content {

FontRegistry::FontRegistry() : config_(FcInitLoadConfigAndFonts()) {}

FontRegistry::~FontRegistry() {
  if (fontMap_ != nullptr) {
    // Drops the fonts the map caches, which hold on to the configuration and its patterns.
    pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(fontMap_));
    g_object_unref(fontMap_);
  }
  if (config_ != nullptr) FcConfigDestroy(config_);
}

bool FontRegistry::addWoff(const std::filesystem::path& file, const std::string& family) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string bytes = buffer.str();
  const auto sfnt = overlay::unwrapWoff(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!sfnt) return false;
  const auto target = unpacked_.write(*sfnt, ".ttf");
  return !target.empty() && addFile(target, family);
}

bool FontRegistry::addFile(const std::filesystem::path& file, const std::string& family) {
  if (config_ == nullptr) return false;
  const std::string path = file.string();
  const auto* name = reinterpret_cast<const FcChar8*>(path.c_str());
  if (!FcConfigAppFontAddFile(config_, name)) return false;
  FcFontSet* set = FcConfigGetFonts(config_, FcSetApplication);
  if (set == nullptr) return false;
  bool renamed = false;
  // One file can yield several patterns, so the loop runs through the whole set and renames each
  // pattern whose stored path equals the given one.
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* pattern = set->fonts[i];
    FcChar8* found = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &found) != FcResultMatch || path != reinterpret_cast<char*>(found)) {
      continue;
    }
    FcPatternDel(pattern, FC_FAMILY);
    // The language list runs parallel to the family list, so the two are replaced together.
    FcPatternDel(pattern, FC_FAMILYLANG);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_FAMILYLANG, reinterpret_cast<const FcChar8*>("en"));
    renamed = true;
  }
  // The map caches its lookups; without this, a font added after the first fontMap() call could go
  // unseen.
  if (renamed && fontMap_ != nullptr) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
  return renamed;
}

PangoFontMap* FontRegistry::fontMap() {
  if (fontMap_ == nullptr) {
    // Names the FreeType backend because the PANGO_FC_FONT_MAP casts need it, whatever the
    // platform's default is.
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (fontMap_ != nullptr && config_ != nullptr) {
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
    }
  }
  return fontMap_;
}

int addInterfaceFont(FontRegistry& registry, const std::filesystem::path& assetsDir) {
  int added = 0;
  // A weight that fails to load lowers the count without stopping the others; generate() insists
  // on 2.
  for (const FontFile& font : kFontFiles)
    if (!font.woff2 && registry.addWoff(assetsDir / std::string(font.tableName), std::string(kFontFamily))) ++added;
  return added;
}

}  // namespace content
