/*
 * Turns a race finish into saved records, season points and cup points. `recordFinish` picks the
 * time tables by track direction, then updates race time, lap time and wins independently of each
 * other. `addCupPoints` builds up the cup's totals race by race, and `cupStandings` sorts a set of
 * totals for display without touching the cup. The functions share only the constant points table;
 * everything else they change is passed in by the caller.
 */
#include "race/race_records.h"

#include <algorithm>
#include <array>

#include "race/kart.h"

namespace race {

namespace {
constexpr std::array<int, 5> kCupPoints{10, 7, 5, 3, 1};
}  // namespace

// Places 2 and 3 both give 5, and any later place still gives 3.
int seasonPoints(bool trial, int place) {
  if (trial) return 3;
  if (place == 1) return 8;
  return place <= 3 ? 5 : 3;
}

int cupPointsFor(int place) {
  return place >= 1 && place <= static_cast<int>(kCupPoints.size()) ? kCupPoints[static_cast<std::size_t>(place - 1)]
                                                                    : 0;
}

std::vector<CupEntry> cupStandings(std::vector<CupEntry> points) {
  std::vector<CupEntry> rows = std::move(points);
  std::stable_sort(rows.begin(), rows.end(), [](const CupEntry& a, const CupEntry& b) { return a.points > b.points; });
  return rows;
}

void recordFinish(GameSave& save, VariantSave& variants, RaceFinish& finish) {
  const bool normal = finish.variant == world::TrackVariant::normal;
  auto& bestTimes = normal ? save.best : variants.best;
  auto& bestLaps = normal ? save.bestLap : variants.bestLap;
  const auto best = bestTimes.find(finish.recordId);
  // Strictly faster only: equalling the stored time neither rewrites it nor sets `newBest`.
  if (best == bestTimes.end() || finish.time < best->second) {
    bestTimes[finish.recordId] = finish.time;
    finish.newBest = true;
  }
  if (!finish.lapTimes.empty()) {
    const double lap = *std::min_element(finish.lapTimes.begin(), finish.lapTimes.end());
    const auto bestLap = bestLaps.find(finish.recordId);
    // A best lap counts even when the race time was no record, and does not set `newBest`.
    if (bestLap == bestLaps.end() || lap < bestLap->second) bestLaps[finish.recordId] = lap;
  }
  if (finish.mode != Mode::trial && finish.place == 1) save.wins = save.wins.value_or(0) + 1;
}

void addCupPoints(CupState& cup, const RaceFinish& finish) {
  auto& points = cup.points;
  for (std::size_t i = 0; i < finish.ranking.size(); ++i) {
    const Kart& kart = *finish.ranking[i];
    // A kart of the cup is its model and its driver: a party's players may share a model.
    auto it = std::find_if(points.begin(), points.end(),
                           [&](const CupEntry& p) { return p.kartId == kart.id && p.name == kart.name; });
    // The player's own kart is the one human of a race played alone.
    const bool player = !kart.ai && finish.humans.size() == 1;
    // `insert` may reallocate, so `it` is taken again from its result. The `player` flag is set
    // only when the kart first enters the cup.
    if (it == points.end()) it = points.insert(points.end(), {kart.name, 0, kart.id, player});
    it->points += cupPointsFor(static_cast<int>(i) + 1);
  }
}

}  // namespace race
