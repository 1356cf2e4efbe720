/*
 * Cuts two small fonts out of a symbol font and an emoji font with HarfBuzz. cutGlyphFonts opens
 * both sources, sorts the characters between them by what each font maps, and then subsets each
 * source to its share. Failures are thrown as std::runtime_error.
 */
#include "content/gen/glyph_fonts.h"

#include <hb-subset.h>
#include <hb.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace content {

namespace {

struct FaceDeleter {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
using Face = std::unique_ptr<hb_face_t, FaceDeleter>;

Face openFace(std::span<const std::uint8_t> bytes) {
  // The blob points at the caller's bytes without copying them, so they must outlive the face. The
  // face holds its own reference to the blob, which is why ours can go at once.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  Face face(hb_face_create(blob, 0));
  hb_blob_destroy(blob);
  // HarfBuzz returns an empty face instead of null for unreadable data, so the glyph count is what
  // reveals it.
  if (hb_face_get_glyph_count(face.get()) == 0) throw std::runtime_error("a glyph font's source is not a font");
  return face;
}

bool hasCharacter(hb_face_t* face, char32_t c) {
  hb_set_t* set = hb_set_create();
  hb_face_collect_unicodes(face, set);
  const bool has = hb_set_has(set, c);
  hb_set_destroy(set);
  return has;
}

// The font cut down to `characters` (and what its layout tables reach from them).
std::vector<std::uint8_t> cut(hb_face_t* face, const std::vector<char32_t>& characters) {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) throw std::runtime_error("out of memory cutting a glyph font");
  // The set belongs to the input and is freed with it.
  hb_set_t* unicodes = hb_subset_input_unicode_set(input);
  for (char32_t c : characters) hb_set_add(unicodes, c);
  hb_face_t* result = hb_subset_or_fail(face, input);
  hb_subset_input_destroy(input);
  if (!result) throw std::runtime_error("a glyph font could not be cut");
  hb_blob_t* blob = hb_face_reference_blob(result);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  // Copied out before the blob is released, since the data belongs to it.
  std::vector<std::uint8_t> bytes(data, data + length);
  hb_blob_destroy(blob);
  hb_face_destroy(result);
  return bytes;
}

std::string codePoint(char32_t c) {
  char text[16];
  // Pads to at least four digits: 0x41 gives "U+0041", 0x1F600 gives "U+1F600".
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

GlyphFonts cutGlyphFonts(std::span<const std::uint8_t> symbolSource, std::span<const std::uint8_t> emojiSource,
                         std::span<const char32_t> characters) {
  const Face symbols = openFace(symbolSource);
  const Face emoji = openFace(emojiSource);
  std::vector<char32_t> inSymbols, inEmoji;
  // Nothing is cut until each character has found its font. The lists never overlap, because the
  // emoji font is asked after the symbol font has said no.
  for (char32_t c : characters) {
    if (hasCharacter(symbols.get(), c)) {
      inSymbols.push_back(c);
    } else if (hasCharacter(emoji.get(), c)) {
      inEmoji.push_back(c);
    } else {
      throw std::runtime_error(codePoint(c) + " is in neither the symbol nor the emoji font");
    }
  }
  return {cut(symbols.get(), inSymbols), cut(emoji.get(), inEmoji)};
}

// Throws, rather than returning false, when the bytes are not a font.
bool fontHasCharacter(std::span<const std::uint8_t> font, char32_t character) {
  const Face face = openFace(font);
  return hasCharacter(face.get(), character);
}

}  // namespace content
