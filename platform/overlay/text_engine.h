// Text for the overlay: a private font configuration for Pango (the built-in fonts added from
// bytes, the system's fonts for fallback and colour emoji), text measurement and drawing.
//
// Every element with text keeps its own TextLayoutCache, rebuilt only when its text or font
// properties change, so a refresh that rewrites a few labels shapes only those labels.
#pragma once

#include <cairo.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/overlay/element.h"
#include "platform/overlay/font_folder.h"

// The libraries' own struct tags, declared here so that users need not include the libraries.
// NOLINTBEGIN(bugprone-reserved-identifier)
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;
// NOLINTEND(bugprone-reserved-identifier)

namespace overlay {

struct TextMetrics {
  float width = 0, height = 0, baseline = 0;
};

class TextEngine;

// The shaped text of one element.
class TextLayoutCache {
 public:
  explicit TextLayoutCache(PangoLayout* layout) : layout_(layout) {}
  ~TextLayoutCache();
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;
  PangoLayout* layout() const { return layout_; }
  const TextMetrics& metrics() const { return metrics_; }
  float leadingRoom() const { return lead_; }
  bool wraps() const { return width_ >= 0; }

 private:
  friend class TextEngine;
  PangoLayout* layout_;
  std::string key_;             // text and font properties the layout was built for
  float width_ = -2;            // wrapping width it was last measured at (-1: none)
  float natural_ = 0;           // width on one line
  float lead_ = 0, trail_ = 0;  // room added before and after equal-width digits at the ends
  TextMetrics metrics_;
};

class TextEngine {
 public:
  TextEngine();
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Adds a font file (TrueType, OpenType or WOFF bytes) and makes it answer to `family`.
  // False when the bytes are not such a font (WOFF2 is not read: its tables need the shaper's
  // own decoder, which the system's text stack lacks).
  bool addFont(std::span<const std::uint8_t> bytes, std::string_view family);
  // Adds a font of symbols or emoji (TrueType or OpenType bytes; colour bitmaps draw in colour)
  // that text in every family added by addFont falls back to for the characters those lack,
  // after the glyph fonts added before it and ahead of the system's fonts. Its family is
  // "skidlark glyphs <n>", n counting the glyph fonts from 1. False when the bytes are not a font.
  bool addGlyphFont(std::span<const std::uint8_t> bytes);
  // The family Pango actually picks for a request, e.g. to check that a built-in font is in use.
  std::string resolvedFamily(std::string_view family, int weight) const;
  // The font map that holds the built-in fonts, for canvases that draw text with them
  // (canvas::Canvas::setFontMap). It lives as long as the engine.
  PangoFontMap* fontMap() const { return fontMap_; }

  // Shapes the element's text (when changed) and measures it, wrapping at `maxWidth` when the
  // style allows (negative: no limit).
  TextMetrics measure(Element& element, std::unique_ptr<TextLayoutCache>& cache, float maxWidth) const;
  // Horizontal position, in pixels, before the character at byte `index` of the shown text.
  static float caretX(const TextLayoutCache& cache, int index);
  // Draws the shaped text with its top-left at (x, y) in the current source colour; coloured
  // spans keep their own colour.
  static void draw(cairo_t* cr, const TextLayoutCache& cache, float x, float y);

 private:
  // Advance of each digit 0-9 in a font, for fonts without tabular figures of their own.
  const std::array<float, 10>& digitAdvances(const ComputedStyle& s) const;

  // Adds the face to the configuration, named `rename` when that is not empty; its family, or
  // nothing when the bytes are not a font. `outlines`, when given, says whether the face has
  // outlines (false for fonts of bitmaps only, such as colour emoji).
  std::optional<std::string> addFace(std::span<const std::uint8_t> bytes, const std::string& rename, bool* outlines);

  // Makes text in the system's colour emoji font fall back to `family` (a built-in font) rather
  // than to the system's sans-serif; false when there is no colour emoji font.
  bool fallBackFromEmojiTo(const std::string& family);

  FcConfig* config_ = nullptr;
  bool emojiFallback_ = false;
  std::vector<std::string> named_;          // the families of the fonts added by addFont
  std::vector<std::string> glyphFamilies_;  // the glyph fonts' own families, in fallback order
  mutable std::map<std::string, std::array<float, 10>> digits_;
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
  FontFolder fontFiles_;  // removed after the destructor has let fontconfig go of the files
};

}  // namespace overlay
