/*
 * Folds a circuit's display name into a storage key of lower-case letters, digits and single
 * hyphens.
 */
#include "world/circuit_id.h"

namespace world {

std::string circuitId(const TrackDef& def, TrackVariant variant) {
  std::string id;
  for (const char c : def.name) {
    if (c >= 'A' && c <= 'Z') {
      id.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      id.push_back(c);
    } else if (!id.empty() && id.back() != '-') {
      // A run of other characters gives one hyphen, never a leading one: " Sunny  Circuit!"
      // becomes "sunny-circuit".
      id.push_back('-');
    }
  }
  while (!id.empty() && id.back() == '-') id.pop_back();
  if (variant != TrackVariant::normal) id += std::string("-") + variantSlug(variant);
  return id;
}

}  // namespace world
