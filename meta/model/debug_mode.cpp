// Debug mode is switched on from outside the game by any store key ending in ".debug".
#include "meta/model/debug_mode.h"

#include <string_view>

namespace meta {

bool debugMode(platform::KeyValueStore& kv) {
  constexpr std::string_view kSuffix = ".debug";
  try {
    for (const auto& key : kv.keys())
      if (std::string_view(key).ends_with(kSuffix)) return true;
  } catch (const platform::StoreError&) {
  }
  return false;
}

}  // namespace meta
