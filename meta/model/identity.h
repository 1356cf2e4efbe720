// Who the player is across devices: the player id behind the printed key, the device id and
// whether the player has taken a key. Kept under keys without a game id, so every game of the
// layer on this machine shares them. Ids are drawn from the system's secure random source.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/kv_store.h"

namespace meta {

inline constexpr std::string_view kIdAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";

bool isPlayerId(std::string_view id);  // current (lk_) or legacy (lp_) form
bool isDeviceId(std::string_view id);

// The stored player id, or a new one generated and stored; empty when the store fails.
std::string playerId(platform::KeyValueStore& kv);
// The stored device id, or a new one; empty when the store fails.
std::string deviceId(platform::KeyValueStore& kv);
// The stored device id, without making one: empty when there is none or the store fails.
std::string storedDeviceId(platform::KeyValueStore& kv);

// "LUM-" and the id's body in upper case, in groups of five (current) or six (legacy).
std::string playerCode(std::string_view id);
// The id a typed code stands for, forgiving case, separators and look-alike letters.
std::optional<std::string> parsePlayerCode(std::string_view text);

bool hasKey(platform::KeyValueStore& kv);
void markKey(platform::KeyValueStore& kv);
void adoptPlayer(platform::KeyValueStore& kv, const std::string& id);

// A fresh id: `length` characters of the alphabet from secure random bytes, after `prefix`.
std::string generateId(std::string_view prefix, std::size_t length);

}  // namespace meta
