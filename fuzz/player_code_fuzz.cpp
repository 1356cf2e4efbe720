// Typed player codes of any content: reading one must give a well-formed id or nothing, and the
// printed code of a current id must read back to that id.
#include <cstddef>
#include <cstdint>
#include <string>

#include "meta/model/identity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto id = meta::parsePlayerCode(text);
  if (!id) return 0;
  if (!meta::isPlayerId(*id)) __builtin_trap();
  if (id->rfind("lk_", 0) == 0 && meta::parsePlayerCode(meta::playerCode(*id)) != id) __builtin_trap();
  return 0;
}
