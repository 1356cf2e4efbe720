// The once-a-day usage ping. The date is written before the request, so a ping that fails is not
// repeated the same day, and a store that cannot be written sends nothing at all.
#include "meta/model/usage_ping.h"

#include "meta/model/day_key.h"
#include "meta/model/debug_mode.h"
#include "meta/model/player_state.h"

namespace meta {

std::optional<platform::HttpRequest> usagePingRequest(platform::KeyValueStore& kv, const UsagePingOptions& options) {
  if (options.automated || debugMode(kv)) return std::nullopt;
  const std::string today = utcDayKey(options.nowMs);
  const std::string key = "lumora.hello." + options.game;
  bool first = false;
  try {
    const auto previous = kv.get(key);
    if (previous == today) return std::nullopt;
    first = !previous.has_value();
    kv.set(key, today);
  } catch (const platform::StoreError&) {
    return std::nullopt;
  }
  platform::HttpRequest request;
  request.method = "POST";
  request.url = options.baseUrl + "/api/hello";
  request.headers = {{"Content-Type", "text/plain"}};
  request.body = dumpJson(Json{{"g", options.game}, {"p", "windows"}, {"n", first ? 1 : 0}});
  request.keepalive = true;
  return request;
}

bool usagePing(platform::KeyValueStore& kv, platform::HttpClient& http, const UsagePingOptions& options) {
  auto request = usagePingRequest(kv, options);
  if (!request) return false;
  http.send(std::move(*request), [](const platform::HttpResponse&) {});
  return true;
}

}  // namespace meta
