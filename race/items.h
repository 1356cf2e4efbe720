// The four items a kart can hold, in the order the random choice uses.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace race {

enum class ItemId { nitro, oil, rocket, shield };

inline constexpr std::array<ItemId, 4> kItemOrder{ItemId::nitro, ItemId::oil, ItemId::rocket, ItemId::shield};

constexpr std::string_view itemName(ItemId id) {
  switch (id) {
    case ItemId::nitro: return "nitro";
    case ItemId::oil: return "oil";
    case ItemId::rocket: return "rocket";
    case ItemId::shield: return "shield";
  }
  return "";
}

// The icon the item button shows.
constexpr std::string_view itemIcon(ItemId id) {
  switch (id) {
    case ItemId::nitro: return "🔥";
    case ItemId::oil: return "🛢️";
    case ItemId::rocket: return "🚀";
    case ItemId::shield: return "🛡️";
  }
  return "";
}

constexpr std::optional<ItemId> itemFromName(std::string_view name) {
  for (ItemId id : kItemOrder) {
    if (itemName(id) == name) return id;
  }
  return std::nullopt;
}

}  // namespace race
