#include "content/gen/content_table.h"

#include <string>

#include "content/font_names.h"
#include "content/model_names.h"
#include "content/text_glyphs.h"

namespace content {

const std::vector<std::string_view>& contentTable() {
  // The models and kart portraits follow the one list of model names, the fonts the list of fonts.
  static const std::vector<std::string> named = [] {
    std::vector<std::string> paths;
    paths.reserve(kModelNames.size() + kartModelNames().size() + kFontFiles.size());
    for (std::string_view name : kModelNames) paths.push_back("/models/" + std::string(name) + ".glb");
    for (std::string_view kart : kartModelNames()) paths.push_back("/karts/" + std::string(kart) + ".webp");
    for (std::string_view font : kGlyphFontFiles) paths.push_back("/" + std::string(font));
    for (std::string_view licence : kGlyphFontLicences) paths.push_back("/" + std::string(licence));
    for (const FontFile& font : kFontFiles) paths.push_back("/assets/" + std::string(font.tableName));
    return paths;
  }();
  static const std::vector<std::string_view> table = [] {
    std::vector<std::string_view> t(named.begin(), named.end());
    t.insert(t.end(), {
                          "/models/Textures/colormap.png",
                          "/lumora-logo.svg",
                          // The main entry (a page about the game, also what an unknown path yields), its styles, the
                          // font licence beside the fonts, and the web manifest naming the icons.
                          "/index.html",
                          "/assets/index.css",
                          "/assets/fredoka-OFL.txt",
                          "/manifest.webmanifest",
                          "/favicon.svg",
                          "/icon-192.png",
                          "/icon-512.png",
                          "/lumora-mark.svg",
                          // Home-screen icons of the phone and web editions.
                          "/apple-touch-icon.png",
                          "/icon-maskable-512.png",
                      });
    return t;
  }();
  return table;
}

}  // namespace content
