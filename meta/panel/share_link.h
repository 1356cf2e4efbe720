// The addresses sharing builds: the game's page on the game server, and the messaging service's
// share page carrying the message in its `text` query key. Also the fixed list of the maker's
// games linked under a results card.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace meta {

// Encodes text as a URI component: everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ) is %XX of its
// UTF-8 bytes.
std::string encodeUriComponent(std::string_view text);
// "{base}/{game}/".
std::string gamePageLink(std::string_view serverBase, std::string_view game);
// The share page with `text` = message.
std::string sharePageAddress(std::string_view sharePage, std::string_view message);

struct MoreGame {
  std::string_view id;
  std::string_view label;
};

// The maker's games, this one first.
inline constexpr std::array<MoreGame, 15> kMoreGames = {{
    {"skidlark", "Kart racer"},
    {"tilewise", "Puzzle"},
    {"hopscale", "Platformer"},
    {"orbitdrop", "Arcade"},
    {"wordmoss", "Word game"},
    {"pinegrove", "Idle farm"},
    {"tidecraft", "Sailing"},
    {"burrowbound", "Adventure"},
    {"starloom", "Space shooter"},
    {"quillquest", "Card game"},
    {"snowpeak", "Snowboarding"},
    {"marblemaze", "Marble run"},
    {"cloudcourt", "Tennis"},
    {"glowgarden", "Match three"},
    {"pixelpond", "Fishing"},
}};

}  // namespace meta
