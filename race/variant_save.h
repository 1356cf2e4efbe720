// The records of the circuits' other ways round, and the way round the player last chose: best
// race and lap times keyed by circuit id ("sunny-circuit-reverse", see world::circuitId), the
// track card's variant and whether the cup is raced mirrored. Kept as JSON text under
// `skidlark.variants.v1`, beside the GameSave, which keeps the normal direction's records as
// they always were.
//
// It is read and written like the GameSave: every field may be absent; a damaged entry is left
// out alone; a stored text that is not a JSON object is kept aside before a write replaces it;
// a write merges this run's changes into what is stored (the better of each time, a choice this
// run changed since `base` over the stored one).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "world/track_variant.h"

namespace platform {
class KeyValueStore;
}

namespace race {

inline constexpr const char* kVariantSaveKey = "skidlark.variants.v1";
inline constexpr const char* kUnreadableVariantSaveKey = "skidlark.variants.v1.unreadable";

struct VariantSave {
  std::optional<std::string> variant;  // the track card's choice, a variant slug
  std::optional<bool> mirrorCup;
  std::map<std::string, double> best;
  std::map<std::string, double> bestLap;

  std::shared_ptr<const VariantSave> base;  // as last read or written; null when never read

  // The chosen variant: the stored one when it names a variant, else the normal direction.
  world::TrackVariant chosen() const;
  bool mirrorCupOn() const { return mirrorCup.value_or(false); }

  static VariantSave parse(const std::string& text);
  static bool readable(const std::string& text);
  std::string toJson() const;
  static VariantSave merge(const VariantSave& stored, const VariantSave& mine, const VariantSave& base);
  static VariantSave load(platform::KeyValueStore* store);
  // Throws StoreError when the store fails, leaving it unchanged.
  VariantSave writeMerged(platform::KeyValueStore& store) const;
};

bool operator==(const VariantSave& a, const VariantSave& b);

}  // namespace race
