/*
 * Checks the version, then the origins, then the content table, and stops at the first failure, so
 * the error names one problem and is left untouched on success.
 */
#include "host/host_config.h"

#include "host/content_table.h"

namespace host {

std::optional<HostConfig> buildHostConfig(std::string& error) {
  HostConfig config;
  if (!parseSemVer(kVersionText, config.version)) {
    error = "the version \"" + std::string(kVersionText) + "\" is not a semantic version";
    return std::nullopt;
  }
  for (std::string_view origin : {config.settings.gameServer, config.settings.makerSite}) {
    // An origin shorter than eight characters gives a shorter substr, which compares unequal and
    // is refused.
    if (origin.substr(0, 8) != "https://") {
      error = "the origin \"" + std::string(origin) + "\" is not an https address";
      return std::nullopt;
    }
    config.allowedOrigins.emplace_back(origin);
  }
  config.contentEntries = ContentTable::paths().size();
  if (!ContentTable::contains(kMainEntryPath)) {
    error = "the built-in content has no main interface entry";
    return std::nullopt;
  }
  return config;
}

}  // namespace host
