// What the meta layer hands out: a reward of gems, coins or a look, and the tiers of a season's
// reward track that are built from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace meta {

enum class RewardKind { gems, coins, item };

struct Reward {
  RewardKind kind = RewardKind::gems;
  std::int64_t amount = 0;  // gems or coins
  std::string item;         // look id, for RewardKind::item

  static Reward ofGems(std::int64_t n) { return {RewardKind::gems, n, {}}; }
  static Reward ofCoins(std::int64_t n) { return {RewardKind::coins, n, {}}; }
  static Reward ofItem(std::string id) { return {RewardKind::item, 0, std::move(id)}; }

  bool operator==(const Reward&) const = default;
};

struct RewardTier {
  int pts = 0;                    // points needed
  Reward free;                    // free column, on every tier
  std::optional<Reward> premium;  // gold column, on every second tier
};

// A reward that can be claimed now: tier index and column.
struct ClaimableReward {
  int i = 0;
  bool premium = false;

  bool operator==(const ClaimableReward&) const = default;
};

}  // namespace meta
