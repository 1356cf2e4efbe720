/*
 * Derives a short code from a player id and converts it between its canonical and printed forms.
 * The hash step and the parser share one alphabet, so a code that was made here, printed and typed
 * back returns to the same canonical text.
 */
#include "race/ghost_code.h"

#include <sodium.h>

#include <array>

namespace race {

namespace {

constexpr std::string_view kAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";
constexpr std::string_view kPrefix = "ride";
constexpr std::string_view kContext = "skidlark ghost code v1:";

}  // namespace

std::string ghostCodeOf(std::string_view playerId) {
  std::array<unsigned char, 16> hash{};
  const std::string input = std::string(kContext) + std::string(playerId);
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(input.data()), input.size(),
                     nullptr, 0);
  std::string code;
  // 50 bits: five bits per character from the front of the hash.
  for (std::size_t i = 0; i < kGhostCodeLength; ++i) {
    const std::size_t bit = i * 5;
    // Two neighbouring bytes form a 16-bit window that holds the five bits wherever they start.
    // For i = 3, bit is 15, so bytes 1 and 2 are joined and shifted right by 4.
    const unsigned word = (static_cast<unsigned>(hash[bit / 8]) << 8) | hash[bit / 8 + 1];
    code.push_back(kAlphabet[(word >> (11 - bit % 8)) & 31]);
  }
  return code;
}

std::string printGhostCode(std::string_view code) {
  std::string out = "RIDE";
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (i % 5 == 0) out.push_back('-');
    const char c = code[i];
    out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return out;
}

std::optional<std::string> parseGhostCode(std::string_view typed) {
  if (typed.size() > 64) return std::nullopt;
  std::string s;
  for (const char c : typed) {
    if (c == '-' || c == ' ' || c == '.' || c == '_') continue;
    char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    // The alphabet has no o, i or l, so these can only be misread digits.
    if (lower == 'o') lower = '0';
    if (lower == 'i' || lower == 'l') lower = '1';
    s.push_back(lower);
  }
  // The prefix is matched as "r1de" because its i has already become 1. The length test keeps a
  // bare code that happens to begin with those characters whole.
  if (s.size() == kPrefix.size() + kGhostCodeLength && s.starts_with("r1de")) s.erase(0, kPrefix.size());
  if (s.size() != kGhostCodeLength) return std::nullopt;
  for (const char c : s) {
    if (kAlphabet.find(c) == std::string_view::npos) return std::nullopt;
  }
  return s;
}

}  // namespace race
