// Checks a publication time written as an RFC 3339 date-time with offset,
// e.g. "2026-03-01T12:00:00Z" or "2026-03-01T12:00:00.25+01:00".
#pragma once

#include <string_view>

namespace host {

bool isRfc3339DateTime(std::string_view text);

}  // namespace host
