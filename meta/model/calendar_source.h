// Chooses the calendar in force: the cached one when it is valid and not older than the built-in
// one, and a newer one downloaded from the game server (cache bypassed), which is stored before
// it is put in force. Any failure leaves the calendar in force unchanged. A calendar under which
// no season would run from today through the coming year (none at all, or only windows gone by)
// is never put in force, cached or downloaded, however new its date.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "meta/model/season_def.h"
#include "platform/net/http_client.h"
#include "platform/store/kv_store.h"
#include "platform/store/store_worker.h"

namespace meta {

inline constexpr const char* kCalendarKey = "lumora.seasons";

class CalendarSource {
 public:
  // `now` gives the wall-clock milliseconds of "today". A downloaded calendar is stored through
  // `writer`; without one (tests) at once on the caller's thread.
  CalendarSource(platform::KeyValueStore& kv, platform::HttpClient& http, std::string baseUrl,
                 std::function<std::int64_t()> now, platform::StoreWorker* writer = nullptr);
  ~CalendarSource();

  // The calendar to start with: the cached one when it passes, else the built-in one.
  SeasonCalendar initial();

  // Asks the server for its calendar; `onNewer` runs (on the interface thread) only with one
  // strictly newer than `inForce.updated` that was stored first.
  void refresh(const SeasonCalendar& inForce, std::function<void(SeasonCalendar)> onNewer);

 private:
  platform::KeyValueStore& kv_;
  platform::HttpClient& http_;
  std::string baseUrl_;
  std::function<std::int64_t()> now_;
  platform::StoreWorker* writer_;
  std::shared_ptr<bool> alive_;
};

}  // namespace meta
