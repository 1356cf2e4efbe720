// Parsing of request bodies from outside: a size cap and a nesting cap checked before the JSON
// parser sees the text, so no body can make the server recurse deeply or allocate without bound.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "server/account_progress.h"

namespace server {

struct JsonLimits {
  std::size_t maxBytes = 64 * 1024;
  int maxDepth = 6;
};

// The parsed value, or nothing when the text is too long, too deeply nested or not JSON.
std::optional<Json> parseJsonBody(std::string_view text, JsonLimits limits = {});

}  // namespace server
