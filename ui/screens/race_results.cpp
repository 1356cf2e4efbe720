#include "ui/screens/race_results.h"

#include <algorithm>

#include "race/game.h"
#include "ui/hud/hud_view.h"
#include "ui/screens/screen_view.h"
#include "world/track.h"

namespace ui {

RaceResults::RaceResults(ScreenView& screens, HudView& hud, platform::TaskQueue& tasks, Portraits& portraits,
                         platform::KeyValueStore* store)
    : screens_(screens), hud_(hud), tasks_(tasks), portraits_(portraits), store_(store) {}

RaceResults::~RaceResults() {
  if (cardTimer_) tasks_.cancel(cardTimer_);
}

int RaceResults::seasonPoints(bool trial, int place) {
  if (trial) return 3;
  if (place == 1) return 8;
  return place <= 3 ? 5 : 3;
}

std::vector<CupRow> RaceResults::cupStandings(const std::vector<std::pair<std::string, int>>& points) {
  std::vector<CupRow> rows;
  for (const auto& [name, pts] : points) rows.push_back({name, pts});
  std::stable_sort(rows.begin(), rows.end(), [](const CupRow& a, const CupRow& b) { return a.points > b.points; });
  return rows;
}

void RaceResults::saveGame(race::Game& game) { game.save.save(store_); }

void RaceResults::finishRace(race::Game& game) {
  game.phase = race::Phase::done;
  race::RaceHudLayout layout;
  layout.touchPad = layout.itemButton = layout.pauseButton = false;
  layout.position = game.mode != race::Mode::trial;
  hud_.showRaceHud(layout);

  Finish f;
  f.mode = game.mode;
  f.time = game.kart->finishT;
  f.lapTimes = game.lapTimes;
  f.trackName = game.track() ? game.track()->def.name : std::string();
  race::GameSave& save = game.save;
  const auto best = save.best.find(f.trackName);
  if (best == save.best.end() || f.time < best->second) {
    save.best[f.trackName] = f.time;
    f.newBest = true;
  }
  if (!f.lapTimes.empty()) {
    const double lap = *std::min_element(f.lapTimes.begin(), f.lapTimes.end());
    const auto bestLap = save.bestLap.find(f.trackName);
    if (bestLap == save.bestLap.end() || lap < bestLap->second) save.bestLap[f.trackName] = lap;
  }

  f.ranking = game.standings();
  f.place = static_cast<int>(std::find(f.ranking.begin(), f.ranking.end(), game.kart.get()) - f.ranking.begin()) + 1;
  for (race::Kart* k : f.ranking) f.rows.push_back({k->id, k->name, std::nullopt, k == game.kart.get()});
  const bool trial = game.mode == race::Mode::trial;
  if (!trial && f.place == 1) save.wins = save.wins.value_or(0) + 1;
  game.meta().points(seasonPoints(trial, f.place));

  if (game.mode == race::Mode::gp && game.gp) {
    f.round = game.gp->round;
    auto& points = game.gp->points;
    for (std::size_t i = 0; i < f.ranking.size(); ++i) {
      const std::string& name = f.ranking[i]->name;
      auto it = std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.first == name; });
      if (it == points.end()) it = points.insert(points.end(), {name, 0});
      it->second += cupPointsFor(static_cast<int>(i) + 1);
    }
  }
  saveGame(game);
  last_ = std::move(f);

  if (cardTimer_) tasks_.cancel(cardTimer_);
  cardTimer_ = tasks_.after(kCardDelayMs, [this, &game] {
    cardTimer_ = 0;
    if (game.phase == race::Phase::done) showResultsCard(game);
  });
}

RaceResult RaceResults::raceResult(race::Game& game) const {
  RaceResult r;
  r.place = last_.place;
  r.trackName = last_.trackName;
  r.round = last_.round;
  r.races = static_cast<int>(world::trackDefs().size());
  const auto& present = game.karts();
  for (std::size_t i = 0; i < last_.ranking.size(); ++i) {
    ResultRow row = last_.rows[i];
    // Times are read now, so a rival that crossed the line since the finish shows its time. A
    // kart replaced since then (a new spawn) has none to show.
    race::Kart* k = last_.ranking[i];
    if (std::find(present.begin(), present.end(), k) != present.end() && k->finished) row.time = k->finishT;
    r.rows.push_back(std::move(row));
  }
  return r;
}

void RaceResults::showResultsCard(race::Game& game) {
  if (last_.mode == race::Mode::trial) {
    screens_.showCard(trialCard({last_.newBest, last_.time, last_.lapTimes}));
    return;
  }
  MetaLinks& links = screens_.metaLinks();
  const std::string shareText = "I won " + last_.trackName + " in skidlark, the free 3D kart racer. Can you beat me?";
  screens_.showCard(raceCard(raceResult(game), portraits_, last_.place == 1 ? links.shareButton(shareText) : nullptr,
                             links.moreGames()));
}

void RaceResults::showCupStandings(race::Game& game) {
  if (!game.gp) return;
  const std::vector<CupRow> entries = cupStandings(game.gp->points);
  const auto me = std::find_if(entries.begin(), entries.end(), [](const CupRow& r) { return r.name == "You"; });
  if (me == entries.begin() && me != entries.end()) {
    game.save.cups = game.save.cups.value_or(0) + 1;
    saveGame(game);
    game.meta().points(10);
  }
  screens_.showCard(cupStandingsCard(entries));
  game.gp.reset();
}

}  // namespace ui
