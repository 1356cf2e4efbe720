// The forms of the identifiers a request may carry. Anything else is refused before it reaches
// storage.
#pragma once

#include <string_view>

namespace server {

// `lk_` and 20 characters of 0123456789abcdefghjkmnpqrstvwxyz, or the legacy `lp_` and 24 of a-z0-9.
bool isPlayerId(std::string_view id);
// 12 characters of a-z0-9.
bool isDeviceId(std::string_view id);
// Game, platform, look and season ids: 1 to 64 characters of a-z, 0-9, "-" and "_".
bool isShortId(std::string_view id, std::size_t maxLength = 64);
// YYYY-MM-DD with digits in place (not checked against the calendar), or empty.
bool isDayKeyOrEmpty(std::string_view day);

}  // namespace server
