// The daily usage ping: once per UTC day per game, a fire-and-forget POST of the game id, the
// platform and whether this is the install's first start. No player or device id is sent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/http_client.h"
#include "platform/store/kv_store.h"

namespace meta {

struct UsagePingOptions {
  std::string game;        // "skidlark"
  std::string baseUrl;     // the game server's base address
  std::int64_t nowMs = 0;  // wall clock
  bool automated = false;  // the program is driven by automation: no ping
};

// The store's part of the ping (is one due today? the date is written first): the request to send,
// or nullopt. Never throws. The store worker runs it, so the start-up never waits on the store.
std::optional<platform::HttpRequest> usagePingRequest(platform::KeyValueStore& kv, const UsagePingOptions& options);

// Both parts at once on the caller's thread. Returns true when a ping was sent. Never throws.
bool usagePing(platform::KeyValueStore& kv, platform::HttpClient& http, const UsagePingOptions& options);

}  // namespace meta
