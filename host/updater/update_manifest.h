// The update manifest the game server offers at the updater's endpoint, read and checked.
//
// One JSON object: `version` (required; leading "v" characters ignored), optional `notes`,
// `pub_date` (RFC 3339; a value that does not parse makes the manifest invalid) and either
// `platforms` (platform key -> {url, signature}) or a top-level `url` and `signature`.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/updater/semantic_version.h"

namespace host {

// Where one platform's package lives and its minisign signature (base64 of the signature file).
struct PackageRef {
  std::string url;
  std::string signature;
};

struct UpdateManifest {
  std::string versionText;  // as written, without leading "v" characters
  SemanticVersion version;
  std::optional<std::string> notes;
  std::optional<std::string> pubDate;
  bool hasPlatforms = false;
  std::map<std::string, std::optional<PackageRef>> platforms;  // nullopt: an entry of the wrong shape
  std::optional<std::string> url;
  std::optional<std::string> signature;
  std::string rawJson;

  // Reads a manifest; on failure returns nullopt and sets `error`.
  static std::optional<UpdateManifest> parse(std::string_view json, std::string& error);

  // The package to install: the first of `keys` present in `platforms`, or the top-level url and
  // signature when there are no platforms. On failure returns nullopt and sets `error`.
  std::optional<PackageRef> selectPackage(std::span<const std::string_view> keys, std::string& error) const;
};

}  // namespace host
