// The updater's settings, compiled in: the endpoint on the game server, the minisign public key
// that packages must be signed with, how the installer runs, and the limits on what is fetched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/updater/installer_command.h"

namespace host {

inline constexpr std::string_view kInsecureEndpoint =
    "The configured updater endpoint must use a secure protocol like `https`.";
inline constexpr std::string_view kUpdatePath = "/updates/skidlark/windows.json";

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string publicKey;  // base64 of a minisign public-key file
  std::string currentVersion;
  std::vector<std::string> platformKeys{"windows-x86_64-nsis", "windows-x86_64"};
  InstallerOptions installer;  // passive, starting the program again afterwards
  bool allowDowngrades = false;
  std::size_t maxManifestBytes = 1u << 20;
  std::size_t maxPackageBytes = 256u << 20;
  double connectTimeoutMs = 15'000;
  double checkTimeoutMs = 30'000;
  // A whole package, also on a slow line; a server that stalls fails once this has passed.
  double downloadTimeoutMs = 15 * 60'000;
};

// The program's own settings: the game server's endpoint and the key compiled into this build.
UpdaterSettings defaultUpdaterSettings();

// The public key this build trusts (base64 of a minisign public-key file).
std::string_view compiledPublicKey();

// True for an https:// address (the scheme in any case).
bool isSecureEndpoint(std::string_view url);

}  // namespace host
