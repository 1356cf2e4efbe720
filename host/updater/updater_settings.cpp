/*
 * Turns compiled-in values into the updater's default settings and checks an endpoint's scheme.
 */
#include "host/updater/updater_settings.h"

#include "host/app_identity.h"
#include "host/host_settings.h"
#include "host/updater/ascii_case.h"

namespace host {

std::string_view compiledPublicKey() { return SKIDLARK_UPDATER_PUBLIC_KEY; }

bool isSecureEndpoint(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  return url.size() > kScheme.size() && matchesIgnoringCase(url.substr(0, kScheme.size()), kScheme);
}

UpdaterSettings defaultUpdaterSettings() {
  UpdaterSettings settings;
  // kUpdatePath starts with a slash, so trailing ones are dropped here to avoid "//updates" in the
  // endpoint.
  std::string base(HostSettings{}.gameServer);
  while (!base.empty() && base.back() == '/') base.pop_back();
  settings.endpoints.push_back(base + std::string(kUpdatePath));
  settings.publicKey = std::string(compiledPublicKey());
  settings.currentVersion = std::string(kVersionText);
  return settings;
}

}  // namespace host
