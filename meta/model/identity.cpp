// Player and device ids, the printed player code and the key flag, over the persistent store.
// Store failures are swallowed here: an id routine then gives empty text, the flag reads false.
#include "meta/model/identity.h"

#include <cctype>

#include "platform/net/secure_random.h"

namespace meta {
namespace {

constexpr const char* kPlayerKey = "lumora.player";
constexpr const char* kKeyOnKey = "lumora.keyon";
constexpr const char* kDeviceKey = "lumora.device";

// True for empty text, so callers test the length first.
bool allOf(std::string_view text, bool (*accept)(char)) {
  for (char c : text)
    if (!accept(c)) return false;
  return true;
}

bool inAlphabet(char c) { return kIdAlphabet.find(c) != std::string_view::npos; }
bool lowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
// The cast matters: `std::isspace` is undefined for negative values, which a plain char above 127
// can have.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A stored value that fails `valid` is overwritten with a new id. If that write throws, the new id
// is dropped and empty text returned, so callers do not get an id that would differ on the next
// run.
std::string storedOrNew(platform::KeyValueStore& kv, const char* key, bool (*valid)(std::string_view),
                        std::string_view prefix, std::size_t length) {
  try {
    if (auto stored = kv.get(key); stored && valid(*stored)) return *stored;
    std::string id = generateId(prefix, length);
    kv.set(key, id);
    return id;
  } catch (const platform::StoreError&) {
    return {};
  }
}

}  // namespace

// The lengths include the three-character prefix: 3 + 20 for the current form, 3 + 24 for the
// legacy one, whose body may use every lowercase letter.
bool isPlayerId(std::string_view id) {
  if (id.size() == 23 && id.substr(0, 3) == "lk_") return allOf(id.substr(3), inAlphabet);
  if (id.size() == 27 && id.substr(0, 3) == "lp_") return allOf(id.substr(3), lowerAlnum);
  return false;
}

bool isDeviceId(std::string_view id) { return id.size() == 12 && allOf(id, lowerAlnum); }

std::string generateId(std::string_view prefix, std::size_t length) {
  const std::string bytes = platform::secureRandomBytes(length);
  std::string id(prefix);
  // The alphabet has 32 characters and 256 is a multiple of 32, so the remainder favours none of
  // them. A byte of 42 gives index 10, which is 'a'.
  for (unsigned char b : bytes) id += kIdAlphabet[b % 32];
  return id;
}

std::string playerId(platform::KeyValueStore& kv) { return storedOrNew(kv, kPlayerKey, isPlayerId, "lk_", 20); }

std::string deviceId(platform::KeyValueStore& kv) { return storedOrNew(kv, kDeviceKey, isDeviceId, "", 12); }

std::string storedDeviceId(platform::KeyValueStore& kv) {
  try {
    const auto id = kv.get(kDeviceKey);
    return id && isDeviceId(*id) ? *id : std::string();
  } catch (const platform::StoreError&) {
    return {};
  }
}

// The prefix is cut off unchecked and does not appear in the code; `parsePlayerCode` tells the two
// forms apart by body length. Both 20 and 24 characters make four groups.
std::string playerCode(std::string_view id) {
  std::string body(id.size() > 3 ? id.substr(3) : std::string_view{});
  for (char& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t group = body.size() == 20 ? 5 : 6;
  std::string code = "LUM-";
  for (std::size_t i = 0; i < body.size(); i += group) {
    if (i > 0) code += '-';
    code += body.substr(i, group);
  }
  return code;
}

std::optional<std::string> parsePlayerCode(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t start = 0;
  while (start < lower.size() && isSpace(lower[start])) ++start;
  // Must happen before the look-alike letters are replaced, which would turn "lum" into "1vm".
  if (lower.compare(start, 3, "lum") == 0) lower.erase(0, start + 3);

  std::string body;
  for (char c : lower) {
    if (isSpace(c) || c == '-' || c == '_' || c == '.') continue;
    // The four letters replaced here are the ones missing from `kIdAlphabet`.
    if (c == 'o')
      c = '0';
    else if (c == 'i' || c == 'l')
      c = '1';
    else if (c == 'u')
      c = 'v';
    body += c;
  }
  if (body.size() == 20 && allOf(body, inAlphabet)) return "lk_" + body;
  if (body.size() == 24 && allOf(body, lowerAlnum)) return "lp_" + body;
  return std::nullopt;
}

bool hasKey(platform::KeyValueStore& kv) {
  try {
    // A missing key yields an empty optional, which compares unequal to "1".
    return kv.get(kKeyOnKey) == "1";
  } catch (const platform::StoreError&) {
    return false;
  }
}

void markKey(platform::KeyValueStore& kv) {
  try {
    kv.set(kKeyOnKey, "1");
  } catch (const platform::StoreError&) {
  }
}

// The id is written before the flag, so a failed write does not mark a key that was not stored.
// The id is not validated here; `MetaSync::sync` checks it beforehand.
void adoptPlayer(platform::KeyValueStore& kv, const std::string& id) {
  try {
    kv.set(kPlayerKey, id);
  } catch (const platform::StoreError&) {
    return;
  }
  markKey(kv);
}

}  // namespace meta
