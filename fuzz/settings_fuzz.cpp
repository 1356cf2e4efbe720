// A stored settings record of any content: reading it must not crash, every field must come out
// in its range with every action still bound, and a record read once must read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "race/game_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const race::GameSettings s = race::GameSettings::parse(text);
  if (!(s == s.clamped())) __builtin_trap();
  for (race::Device d : {race::Device::keyboard, race::Device::pad})
    for (race::Action a : race::kActions)
      if (s.bindings.of(d, a).empty() && race::InputBindings::fixed(d, a).empty()) __builtin_trap();
  if (!(race::GameSettings::parse(s.toJson()) == s)) __builtin_trap();
  return 0;
}
