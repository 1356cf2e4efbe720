/*
 * Walks the text by fixed positions up to the seconds, then by a moving position through an
 * optional fraction and the offset. Nothing may follow the offset.
 */
#include "host/updater/rfc3339.h"

namespace host {

namespace {

// Reads exactly `n` digits at `pos` into `out`.
bool digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // So 2024 and 2000 are leap years and 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool isRfc3339DateTime(std::string_view s) {
  int year, month, day, hour, minute, second;
  // The length test comes before the direct indexing: 20 characters is the shortest form, such as
  // 2026-03-01T12:00:00Z, so indexes up to 19 exist from here on.
  if (!digits(s, 0, 4, year) || s.size() < 20 || s[4] != '-' || !digits(s, 5, 2, month) || s[7] != '-' ||
      !digits(s, 8, 2, day))
    return false;
  // The month range is tested first because daysInMonth uses month - 1 as an array index.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
  if (s[10] != 'T' && s[10] != 't' && s[10] != ' ') return false;
  if (!digits(s, 11, 2, hour) || s[13] != ':' || !digits(s, 14, 2, minute) || s[16] != ':' || !digits(s, 17, 2, second))
    return false;
  // Second 60 is a leap second.
  if (hour > 23 || minute > 59 || second > 60) return false;
  std::size_t pos = 19;
  if (s[pos] == '.') {
    const std::size_t start = ++pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
    if (pos == start) return false;
  }
  if (pos >= s.size()) return false;
  if (s[pos] == 'Z' || s[pos] == 'z') return pos + 1 == s.size();
  if (s[pos] != '+' && s[pos] != '-') return false;
  int offHour, offMinute;
  if (!digits(s, pos + 1, 2, offHour) || pos + 3 >= s.size() || s[pos + 3] != ':' || !digits(s, pos + 4, 2, offMinute))
    return false;
  // An offset such as +01:00 takes six characters from pos, so the text must end exactly there.
  return offHour <= 23 && offMinute <= 59 && pos + 6 == s.size();
}

}  // namespace host
