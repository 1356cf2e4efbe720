// Character-class checks for the id forms.
#include "server/id_forms.h"

#include <algorithm>

namespace server {

namespace {

// The digits and lower-case letters without i, l, o and u.
constexpr std::string_view kCrockford = "0123456789abcdefghjkmnpqrstvwxyz";

bool lowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// True for empty text, so the callers settle the length first.
bool allOf(std::string_view text, auto predicate) { return std::all_of(text.begin(), text.end(), predicate); }

}  // namespace

bool isPlayerId(std::string_view id) {
  // Three characters of prefix and 20 of body make 23; the legacy form is 3 + 24 = 27, so the
  // length alone tells the two apart.
  if (id.size() == 23 && id.starts_with("lk_")) {
    return allOf(id.substr(3), [](char c) { return kCrockford.find(c) != std::string_view::npos; });
  }
  if (id.size() == 27 && id.starts_with("lp_")) return allOf(id.substr(3), lowerAlnum);
  return false;
}

bool isDeviceId(std::string_view id) { return id.size() == 12 && allOf(id, lowerAlnum); }

bool isShortId(std::string_view id, std::size_t maxLength) {
  return !id.empty() && id.size() <= maxLength &&
         allOf(id, [](char c) { return lowerAlnum(c) || c == '-' || c == '_'; });
}

bool isDayKeyOrEmpty(std::string_view day) {
  if (day.empty()) return true;
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
  // Skips positions 4 and 7, the dashes checked above. "2024-99-99" passes; "2024-1-05" has 9
  // characters and has already failed.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (day[i] < '0' || day[i] > '9') return false;
  }
  return true;
}

}  // namespace server
