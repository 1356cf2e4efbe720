// Fuzz target: the update manifest as the game server sends it, read and asked for a package.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/updater/update_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::array<std::string_view, 2> kKeys{"windows-x86_64-nsis", "windows-x86_64"};
  std::string error;
  const auto manifest = host::UpdateManifest::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (manifest) {
    (void)manifest->selectPackage(kKeys, error);
    (void)manifest->version.toString();
  }
  return 0;
}
