// The five karts, in menu order. The first is the player's default; the rivals are the other
// four in table order. The id also names the kart's model (models/<id>.glb) and its portrait.
#pragma once

#include <array>
#include <string_view>

namespace race {

struct KartEntry {
  std::string_view id;
  std::string_view name;
};

inline constexpr std::array<KartEntry, 5> kKartTable{{
    {"kart-oobi", "Blaze"},
    {"kart-oodi", "Dash"},
    {"kart-ooli", "Lime"},
    {"kart-oopi", "Pixie"},
    {"kart-oozi", "Zap"},
}};

// Index of a kart id in the table, or -1.
constexpr int kartIndex(std::string_view id) {
  for (std::size_t i = 0; i < kKartTable.size(); ++i) {
    if (kKartTable[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// The rivals' difficulty table: the base skill of the four computer drivers.
struct Difficulty {
  std::string_view id;
  std::string_view name;
  double skill;
};

inline constexpr std::array<Difficulty, 3> kDifficulties{{
    {"easy", "Easy", 0.84},
    {"normal", "Normal", 0.95},
    {"hard", "Hard", 1.04},
}};

}  // namespace race
