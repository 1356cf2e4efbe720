// The symbols and emoji that the game's texts use and the interface font lacks. The content
// generator cuts the built-in glyph fonts from these: the emoji in colour from the Noto Color
// Emoji font, the other symbols from DejaVu Sans Bold, so every machine draws them the same
// without any font of its own. tests_content scans the game's sources and fails when a text uses
// a character that none of the built-in fonts carries: add it here.
#pragma once

#include <array>
#include <string_view>

namespace content {

inline constexpr char32_t kTextGlyphs[] = {
    // Arrows and keys of the controls: "← Back", the help card's keys and buttons.
    U'\u2190',
    U'\u2191',
    U'\u2192',
    U'\u2193',
    U'\u232B',
    U'\u25A1',
    U'\u25B3',
    U'\u25CB',
    U'\u2715',
    // The touch pad's steering buttons, the options' steppers, and the pause button's bars.
    U'\u25B6',
    U'\u25C0',
    U'\u275A',
    // The menu: trophy (cup), stopwatch (time trial), mirror (mirrored circuits), sound on and off.
    U'\U0001F3C6',
    U'\u23F1',
    U'\U0001FA9E',
    U'\U0001F50A',
    U'\U0001F507',
    // The party: players (the menu's entry), the rivals switch, and the devices of the seats.
    U'\U0001F465',
    U'\U0001F916',
    U'\U0001F3AE',
    U'\u2328',
    // The items: nitro, oil, rocket, shield.
    U'\U0001F525',
    U'\U0001F6E2',
    U'\U0001F680',
    U'\U0001F6E1',
    // Medals and gems of the results.
    U'\U0001F947',
    U'\U0001F948',
    U'\U0001F949',
    U'\U0001F48E',
    // Emoji presentation after a symbol that has a text one too (⏱️, 🛢️, 🛡️).
    U'\uFE0F',
};

// The glyph fonts in the content table, in the order the text falls back to them after the
// interface font: the symbols, then the emoji. Each has its licence beside it.
inline constexpr std::array<std::string_view, 2> kGlyphFontFiles{"assets/glyphs-symbols.ttf",
                                                                 "assets/glyphs-emoji.ttf"};
inline constexpr std::array<std::string_view, 2> kGlyphFontLicences{"assets/glyphs-symbols-LICENCE.txt",
                                                                    "assets/glyphs-emoji-OFL.txt"};

}  // namespace content
