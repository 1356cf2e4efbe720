// The calendar in force: built in, cached, or freshly downloaded when the server has a newer one.
#include "meta/model/calendar_source.h"

#include "meta/model/builtin_calendar.h"
#include "meta/model/calendar_json.h"
#include "meta/model/season_calendar.h"

namespace meta {

// The store and the HTTP client are held by reference, so both must outlive this object. `alive_`
// holds no meaningful value: only its lifetime counts, because callbacks watch it through weak
// pointers.
CalendarSource::CalendarSource(platform::KeyValueStore& kv, platform::HttpClient& http, std::string baseUrl,
                               std::function<std::int64_t()> now, platform::StoreWorker* writer)
    : kv_(kv),
      http_(http),
      baseUrl_(std::move(baseUrl)),
      now_(std::move(now)),
      writer_(writer),
      alive_(std::make_shared<bool>(true)) {}

// Destroying `alive_` expires the weak pointers in pending callbacks, so a late reply or a
// finished store write does nothing to this object.
CalendarSource::~CalendarSource() = default;

SeasonCalendar CalendarSource::initial() {
  const SeasonCalendar& builtin = builtinCalendar();
  try {
    if (auto text = kv_.get(kCalendarKey)) {
      auto cached = parseCalendar(*text);
      // A cached calendar with the same date as the built-in one wins; `refresh` demands a
      // strictly later date, so an unchanged download is not stored again.
      if (cached && cached->updated >= builtin.updated && runsSeasonsAhead(*cached, now_())) return std::move(*cached);
    }
  } catch (const platform::StoreError&) {
  }
  return builtin;
}

void CalendarSource::refresh(const SeasonCalendar& inForce, std::function<void(SeasonCalendar)> onNewer) {
  platform::HttpRequest request;
  request.url = baseUrl_ + "/seasons.json";
  request.noCache = true;
  std::weak_ptr<bool> alive = alive_;
  http_.send(std::move(request),
             [this, alive, updated = inForce.updated, onNewer = std::move(onNewer)](platform::HttpResponse response) {
               // This check must come first, since `now_` below is reached through `this`.
               if (alive.expired() || !response.ok()) return;
               auto calendar = parseCalendar(response.body);
               if (!calendar || calendar->updated <= updated || !runsSeasonsAhead(*calendar, now_())) return;
               // Stored first; one that cannot be stored is not used this run either.
               auto store = [text = std::move(response.body), newer = std::move(*calendar), alive,
                             onNewer](platform::KeyValueStore& kv) mutable -> platform::StoreWorker::Continuation {
                 try {
                   kv.set(kCalendarKey, text);
                 } catch (const platform::StoreError&) {
                   // An empty continuation means `onNewer` is not called.
                   return {};
                 }
                 // Checked again because the object may have been destroyed while the worker was
                 // writing.
                 return [newer = std::move(newer), alive, onNewer]() mutable {
                   if (!alive.expired() && onNewer) onNewer(std::move(newer));
                 };
               };
               platform::StoreWorker::runOn(writer_, kv_, std::move(store));
             });
}

}  // namespace meta
