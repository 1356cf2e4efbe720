// The game's stored records (the GameSave and the variants' records) from any stored text: a
// record read from it holds only what the reader promises (times in range, a known way round)
// and reads back the same from what it writes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "race/game_save.h"
#include "race/variant_save.h"

namespace {

bool timesInRange(const std::map<std::string, double>& times) {
  for (const auto& [name, t] : times)
    if (!(t > 0.0 && t <= race::kMaxSavedTime)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const race::GameSave save = race::GameSave::parse(text);
  if (!timesInRange(save.best) || !timesInRange(save.bestLap)) __builtin_trap();
  if (!(race::GameSave::parse(save.toJson()) == save)) __builtin_trap();

  const race::VariantSave variants = race::VariantSave::parse(text);
  if (!timesInRange(variants.best) || !timesInRange(variants.bestLap)) __builtin_trap();
  if (variants.variant && !world::variantFromSlug(*variants.variant)) __builtin_trap();
  if (!(race::VariantSave::parse(variants.toJson()) == variants)) __builtin_trap();
  (void)variants.chosen();
  return 0;
}
