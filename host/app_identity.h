// Who the program is: product name, version and application identifier, compiled in. The
// version and the identifier come from the CMake project (generated into host/app_version.h).
#pragma once

#include <string_view>

#include "host/app_version.h"

namespace host {

inline constexpr std::string_view kProductName = "skidlark";

// A parsed semantic version (major.minor.patch, optional pre-release after '-').
struct SemVer {
  int major = 0;
  int minor = 0;
  int patch = 0;
  std::string_view pre;
};

// Parses "1.2.3" or "1.2.3-beta.1" (build metadata after '+' is ignored). Returns false on
// anything else.
bool parseSemVer(std::string_view text, SemVer& out);

}  // namespace host
