// Semantic versions as the updater compares them.
//
// major.minor.patch, an optional pre-release list after '-' and optional build metadata after
// '+'. Ordering follows semantic-version precedence, and when everything else is equal the build
// metadata decides too (none is lower than any), so "0.1.1+1" counts as newer than "0.1.1".
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre;
  std::vector<std::string> build;

  // Strict parse of the whole text; nullopt on anything that is not a semantic version.
  static std::optional<SemanticVersion> parse(std::string_view text);
  std::string toString() const;

  friend std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b);
  friend bool operator==(const SemanticVersion& a, const SemanticVersion& b) {
    return (a <=> b) == std::strong_ordering::equal;
  }
};

// The text without its leading "v" characters, as versions in manifests may be written.
std::string_view withoutLeadingV(std::string_view text);

}  // namespace host
