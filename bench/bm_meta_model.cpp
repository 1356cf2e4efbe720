// The meta model's work on the interface thread: working out the running season (at start, on a
// new calendar and whenever the debug hook moves the clock), the next event for the season view,
// and reading the stored player record at start.
#include <benchmark/benchmark.h>

#include "meta/model/builtin_calendar.h"
#include "meta/model/day_key.h"
#include "meta/model/player_state.h"
#include "meta/model/season_calendar.h"

namespace {

const std::int64_t kNewYearNoon = *meta::localNoon("2027-01-03");

void BM_ActiveSeason(benchmark::State& state) {
  const auto& calendar = meta::builtinCalendar();
  for (auto _ : state) benchmark::DoNotOptimize(meta::activeSeason(calendar, kNewYearNoon));
}
BENCHMARK(BM_ActiveSeason);

void BM_NextEvent(benchmark::State& state) {
  const auto& calendar = meta::builtinCalendar();
  const std::int64_t summer = *meta::localNoon("2027-06-25");  // 117 days to look through
  for (auto _ : state) benchmark::DoNotOptimize(meta::nextEvent(calendar, summer));
}
BENCHMARK(BM_NextEvent);

void BM_ParsePlayerState(benchmark::State& state) {
  meta::PlayerState s;
  s.gems = 1234;
  for (int k = 0; k < 40; ++k) s.inv.push_back("look-" + std::to_string(k));
  for (int y = 2026; y < 2030; ++y)
    for (const char* id : {"winter", "spring", "summer", "autumn", "newyear", "halloween"})
      s.seasons[std::string(id) + "-" + std::to_string(y)] = {120, {0, 1, 2, 3}, {1, 3}, {}};
  const std::string text = meta::dumpJson(meta::toJson(s));
  for (auto _ : state) benchmark::DoNotOptimize(meta::parsePlayerState(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParsePlayerState);

}  // namespace
