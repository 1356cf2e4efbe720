// Where the content tests find the generated content and the tools around it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/font_names.h"
#include "content/model_names.h"
#include "content/text_glyphs.h"

namespace content_test {

inline std::filesystem::path contentDir() { return SKIDLARK_CONTENT_DIR; }
inline std::filesystem::path modelPath(const std::string& name) { return contentDir() / "models" / (name + ".glb"); }

// The kart ids, which are the kart models' names.
inline const std::vector<std::string> kKartIds = [] {
  std::vector<std::string> ids;
  for (std::string_view id : content::kartModelNames()) ids.emplace_back(id);
  return ids;
}();

// The table as the game and the host know it: every model and kart portrait of the one list of
// model names, and the files beside them.
inline const std::set<std::string> kTable = [] {
  std::set<std::string> table = {
      "/models/Textures/colormap.png",
      "/lumora-logo.svg",
      "/index.html",
      "/assets/index.css",
      "/assets/fredoka-OFL.txt",
      "/manifest.webmanifest",
      "/favicon.svg",
      "/icon-192.png",
      "/icon-512.png",
      "/lumora-mark.svg",
      "/apple-touch-icon.png",
      "/icon-maskable-512.png",
  };
  for (std::string_view name : content::kModelNames) table.insert("/models/" + std::string(name) + ".glb");
  for (const content::FontFile& font : content::kFontFiles) table.insert("/assets/" + std::string(font.tableName));
  for (const std::string& kart : kKartIds) table.insert("/karts/" + kart + ".webp");
  for (std::string_view font : content::kGlyphFontFiles) table.insert("/" + std::string(font));
  for (std::string_view licence : content::kGlyphFontLicences) table.insert("/" + std::string(licence));
  return table;
}();

}  // namespace content_test
