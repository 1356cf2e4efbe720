/*
 * Reads the server's JSON into an UpdateManifest and later picks this platform's package from it.
 * parse stops at the first fault it finds and reports it through error, except for a misshapen
 * platform entry, which it stores as nullopt. selectPackage reports that one only when it is the
 * entry chosen, so a bad entry for another platform does not block this one.
 */
#include "host/updater/update_manifest.h"

#include <nlohmann/json.hpp>

#include "host/updater/rfc3339.h"

namespace host {

namespace {

using Json = nlohmann::json;

// An optional text field: absent or null gives nullopt; any other non-text value is an error.
bool optionalText(const Json& object, const char* name, std::optional<std::string>& out, std::string& error) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("invalid update manifest: `") + name + "` is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Both fields must be present and be texts. Their content is not checked here, and other fields in
// the entry are ignored.
std::optional<PackageRef> packageRef(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto url = entry.find("url");
  const auto signature = entry.find("signature");
  if (url == entry.end() || signature == entry.end() || !url->is_string() || !signature->is_string())
    return std::nullopt;
  return PackageRef{url->get<std::string>(), signature->get<std::string>()};
}

}  // namespace

std::optional<UpdateManifest> UpdateManifest::parse(std::string_view json, std::string& error) {
  // The last argument turns exceptions off: a syntax error gives a discarded value, which is
  // tested next.
  const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded()) {
    error = "invalid update manifest: the answer is not JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "invalid update manifest: the answer is not a JSON object";
    return std::nullopt;
  }
  UpdateManifest m;
  m.rawJson = std::string(json);
  std::optional<std::string> version;
  if (!optionalText(doc, "version", version, error)) return std::nullopt;
  // A null version counts as missing too, since optionalText leaves the output unset for it.
  if (!version) {
    error = "invalid update manifest: `version` is missing";
    return std::nullopt;
  }
  // The prefix has to go before parsing, which would reject it: v1.2.0 is kept as 1.2.0. The error
  // below quotes the text as it was received.
  m.versionText = std::string(withoutLeadingV(*version));
  const auto parsed = SemanticVersion::parse(m.versionText);
  if (!parsed) {
    error = "invalid update manifest: `version` \"" + *version + "\" is not a semantic version";
    return std::nullopt;
  }
  m.version = *parsed;
  if (!optionalText(doc, "notes", m.notes, error) || !optionalText(doc, "pub_date", m.pubDate, error) ||
      !optionalText(doc, "url", m.url, error) || !optionalText(doc, "signature", m.signature, error))
    return std::nullopt;
  if (m.pubDate && !isRfc3339DateTime(*m.pubDate)) {
    error = "invalid update manifest: `pub_date` \"" + *m.pubDate + "\" is not an RFC 3339 date-time";
    return std::nullopt;
  }
  if (const auto it = doc.find("platforms"); it != doc.end() && !it->is_null()) {
    if (!it->is_object()) {
      error = "invalid update manifest: `platforms` is not an object";
      return std::nullopt;
    }
    // This is set even for an empty object, and selectPackage then ignores a top-level url and
    // signature.
    m.hasPlatforms = true;
    for (const auto& [key, entry] : it->items()) m.platforms.emplace(key, packageRef(entry));
  }
  return m;
}

std::optional<PackageRef> UpdateManifest::selectPackage(std::span<const std::string_view> keys,
                                                        std::string& error) const {
  if (hasPlatforms) {
    // The order of keys is the order of preference. The first one present decides, and if its
    // entry is misshapen the call fails instead of trying the next key.
    for (const auto key : keys) {
      const auto it = platforms.find(std::string(key));
      if (it == platforms.end()) continue;
      if (!it->second) {
        error = "invalid update manifest: the platform `" + std::string(key) + "` needs a `url` and a `signature`";
        return std::nullopt;
      }
      return it->second;
    }
    std::string names;
    for (const auto key : keys) names += (names.empty() ? "`" : ", `") + std::string(key) + "`";
    error = "the update manifest offers no package for this platform (looked for " + names + ")";
    return std::nullopt;
  }
  if (!url || !signature) {
    error = std::string("invalid update manifest: without `platforms` it needs `url` and `signature`");
    return std::nullopt;
  }
  return PackageRef{*url, *signature};
}

}  // namespace host
