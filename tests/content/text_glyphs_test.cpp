// Every character of the game's texts is in a built-in font: the string literals of the game's
// sources (the race, the screens and HUD, the meta layer, the host, the world) are read and each
// character beyond ASCII is looked up in the interface font (both weights) and the glyph fonts of
// the content. A new text with a new symbol fails here until content/text_glyphs.h lists it. The
// list itself holds only characters that some text uses and the interface font lacks.
#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/gen/glyph_fonts.h"
#include "content/text_glyphs.h"
#include "platform/overlay/woff.h"
#include "tests/content/content_paths.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
  const std::string text = readText(path);
  return {text.begin(), text.end()};
}

std::string codePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The characters of one string literal's body, with \u and \U escapes decoded; other escapes
// are ASCII and are skipped.
void collect(std::string_view body, std::vector<char32_t>& out) {
  for (std::size_t i = 0; i < body.size();) {
    if (body[i] == '\\' && i + 1 < body.size()) {
      const char kind = body[i + 1];
      const std::size_t digits = kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
      if (digits && i + 2 + digits <= body.size()) {
        out.push_back(static_cast<char32_t>(std::stoul(std::string(body.substr(i + 2, digits)), nullptr, 16)));
        i += 2 + digits;
      } else {
        i += 2;
      }
      continue;
    }
    const char* p = body.data() + i;
    const gunichar c = g_utf8_get_char_validated(p, static_cast<gssize>(body.size() - i));
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      ++i;
      continue;
    }
    out.push_back(c);
    i = static_cast<std::size_t>(g_utf8_next_char(p) - body.data());
  }
}

// The characters beyond ASCII in the string literals of a C++ source, by line, skipping comments
// and character literals. Raw strings are read up to their closing delimiter.
std::vector<std::pair<int, char32_t>> literalCharacters(const std::string& src) {
  std::vector<std::pair<int, char32_t>> found;
  int line = 1;
  auto add = [&found](int at, std::string_view body) {
    std::vector<char32_t> chars;
    collect(body, chars);
    for (char32_t c : chars)
      if (c > 0x7F) found.emplace_back(at, c);
  };
  for (std::size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
      ++line;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      const std::size_t end = src.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? src.size() : end + 1;
      line +=
          static_cast<int>(std::count(src.begin() + static_cast<long>(i), src.begin() + static_cast<long>(stop), '\n'));
      i = stop;
    } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"') {
      const std::size_t open = src.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = src.find(close, open);
      const std::size_t stop = end == std::string::npos ? src.size() : end;
      const std::string body = src.substr(open + 1, stop - open - 1);
      std::vector<char32_t> chars;
      collect(body, chars);  // a raw string's backslashes are its own, but it has no \u anyway
      for (char32_t ch : chars)
        if (ch > 0x7F) found.emplace_back(line, ch);
      line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
      i = stop + close.size() - 1;
    } else if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < src.size() && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      if (c == '"') add(line, std::string_view(src).substr(i + 1, j - i - 1));
      i = j;
    }
  }
  return found;
}

constexpr const char* kGameFolders[] = {"race", "ui", "meta", "host", "world"};

// Every character beyond ASCII in the game's texts, with the first place it is written.
std::map<char32_t, std::string> gameCharacters() {
  std::map<char32_t, std::string> where;
  for (const char* folder : kGameFolders) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SKIDLARK_SOURCE_DIR) / folder)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string rel = fs::relative(entry.path(), SKIDLARK_SOURCE_DIR).generic_string();
      for (const auto& [line, c] : literalCharacters(readText(entry.path())))
        where.emplace(c, rel + ":" + std::to_string(line));
    }
  }
  return where;
}

struct BuiltInFonts {
  std::vector<std::vector<std::uint8_t>> interface;  // every weight must have a character
  std::vector<std::vector<std::uint8_t>> glyphs;     // one of them must
  bool inInterface(char32_t c) const {
    return std::all_of(interface.begin(), interface.end(),
                       [c](const auto& font) { return content::fontHasCharacter(font, c); });
  }
  bool has(char32_t c) const {
    return inInterface(c) || std::any_of(glyphs.begin(), glyphs.end(),
                                         [c](const auto& font) { return content::fontHasCharacter(font, c); });
  }
};

BuiltInFonts builtInFonts() {
  BuiltInFonts fonts;
  const fs::path dir = content_test::contentDir();
  for (const char* woff :
       {"assets/fredoka-latin-600-normal-CcrEjrB4.woff", "assets/fredoka-latin-700-normal-C8FeHd3X.woff"}) {
    auto sfnt = overlay::unwrapWoff(readBytes(dir / woff));
    EXPECT_TRUE(sfnt.has_value()) << woff;
    if (sfnt) fonts.interface.push_back(std::move(*sfnt));
  }
  for (std::string_view file : content::kGlyphFontFiles) fonts.glyphs.push_back(readBytes(dir / file));
  return fonts;
}

TEST(TextGlyphs, SourceScanFindsLiteralsAndSkipsComments) {
  const std::string src =
      "// a comment with \xE2\x98\x85\n"
      "auto a = \"go \xF0\x9F\x9A\x80\";  /* \xE2\x98\x86 */ char b = '\"';\n"
      "auto c = \"\\u2190 Back\", d = R\"x(\n\xE2\x9D\x9A)x\";\n";
  const std::vector<std::pair<int, char32_t>> expected = {{2, U'\U0001F680'}, {3, U'\u2190'}, {3, U'\u275A'}};
  EXPECT_EQ(literalCharacters(src), expected);
}

TEST(TextGlyphs, EveryCharacterOfTheGamesTextsIsInABuiltInFont) {
  const BuiltInFonts fonts = builtInFonts();
  const auto used = gameCharacters();
  // The scan must see the texts at all: the rocket of the item slot is one of them.
  EXPECT_TRUE(used.count(U'\U0001F680'));
  for (const auto& [c, where] : used)
    EXPECT_TRUE(fonts.has(c)) << codePoint(c) << " (" << where
                              << ") is in no built-in font: add it to content/text_glyphs.h";
}

TEST(TextGlyphs, TheListHoldsOnlyCharactersTheTextsUseAndTheInterfaceFontLacks) {
  const BuiltInFonts fonts = builtInFonts();
  const auto used = gameCharacters();
  for (char32_t c : content::kTextGlyphs) {
    EXPECT_TRUE(used.count(c)) << codePoint(c) << " is in content/text_glyphs.h but no text uses it";
    EXPECT_FALSE(fonts.inInterface(c)) << codePoint(c) << " is in the interface font already";
  }
}

}  // namespace
