// The once-a-day usage ping. The date is written before the request, so a ping that fails is not
// repeated the same day, and a store that cannot be written sends nothing at all.
#include "meta/model/usage_ping.h"

#include "meta/model/day_key.h"
#include "meta/model/debug_mode.h"
#include "meta/model/player_state.h"

namespace meta {

bool usagePing(platform::KeyValueStore& kv, platform::HttpClient& http, const UsagePingOptions& options) {
  if (options.automated || debugMode(kv)) return false;
  const std::string today = utcDayKey(options.nowMs);
  const std::string key = "lumora.hello." + options.game;
  bool first = false;
  try {
    const auto previous = kv.get(key);
    if (previous == today) return false;
    first = !previous.has_value();
    kv.set(key, today);
  } catch (const platform::StoreError&) {
    return false;
  }
  platform::HttpRequest request;
  request.method = "POST";
  request.url = options.baseUrl + "/api/hello";
  request.headers = {{"Content-Type", "text/plain"}};
  request.body = dumpJson(Json{{"g", options.game}, {"p", "windows"}, {"n", first ? 1 : 0}});
  request.keepalive = true;
  http.send(std::move(request), [](platform::HttpResponse) {});
  return true;
}

}  // namespace meta
