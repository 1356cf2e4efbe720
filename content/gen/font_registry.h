// Loads the interface font files into a private fontconfig configuration for Pango.
//
// Two things stand between the shipped Fredoka files and Pango:
// - Pango only takes plain SFNT font files (HarfBuzz reads them from disk), so the WOFF file of each
//   weight is unpacked to a TrueType file in a private temporary folder first;
// - the files are subsets cut from a variable font, and fontconfig reads their family as
//   "Fredoka Light" (with the right weights, 180 for 600 and 200 for 700), so each is added as an
//   application font and its patterns are renamed to the family the interface asks for.
// The system fonts stay available behind them, which is where colour emoji come from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include "platform/overlay/font_folder.h"

namespace content {

class FontRegistry {
 public:
  // Starts from the system's fontconfig setup (for emoji and fallbacks).
  FontRegistry();
  ~FontRegistry();
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  // Adds a TrueType/OpenType file under `family`; false when fontconfig cannot read it.
  bool addFile(const std::filesystem::path& file, const std::string& family);
  // Unpacks a WOFF file into the registry's temporary folder and adds it; false when it is not a
  // readable WOFF font.
  bool addWoff(const std::filesystem::path& file, const std::string& family);

  // A Pango font map that sees the registered fonts; owned by the registry.
  PangoFontMap* fontMap();

 private:
  FcConfig* config_ = nullptr;
  PangoFontMap* fontMap_ = nullptr;
  overlay::FontFolder unpacked_;  // removed after the destructor has let fontconfig go of the files
};

// Registers the interface font as family "Fredoka" from the content table's assets folder (its
// WOFF files, weights 600 and 700); returns how many weights were added.
int addInterfaceFont(FontRegistry& registry, const std::filesystem::path& assetsDir);

}  // namespace content
