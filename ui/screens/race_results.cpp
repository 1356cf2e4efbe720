#include "ui/screens/race_results.h"

#include <algorithm>

#include "race/game.h"
#include "ui/hud/hud_view.h"
#include "ui/screens/screen_view.h"
#include "world/track.h"

namespace ui {

RaceResults::RaceResults(ScreenView& screens, HudView& hud, platform::TaskQueue& tasks, Portraits& portraits)
    : screens_(screens), hud_(hud), tasks_(tasks), portraits_(portraits) {}

RaceResults::~RaceResults() {
  if (cardTimer_) tasks_.cancel(cardTimer_);
}

void RaceResults::finishRace(const race::Game& game, const race::RaceFinish& finish) {
  race::RaceHudLayout layout;
  layout.touchPad = layout.itemButton = layout.pauseButton = false;
  layout.position = finish.mode != race::Mode::trial;
  hud_.showRaceHud(layout);

  last_ = finish;
  rows_.clear();
  for (const race::Kart* k : finish.ranking) rows_.push_back({k->id, k->name, std::nullopt, k == game.player()});

  if (cardTimer_) tasks_.cancel(cardTimer_);
  cardTimer_ = tasks_.after(kCardDelayMs, [this, &game] {
    cardTimer_ = 0;
    if (game.state().phase == race::Phase::done) showResultsCard(game);
  });
}

RaceResult RaceResults::raceResult(const race::Game& game) const {
  RaceResult r;
  r.place = last_.place;
  r.trackName = last_.trackName;
  r.round = last_.round;
  r.races = static_cast<int>(world::trackDefs().size());
  const auto& present = game.karts();
  for (std::size_t i = 0; i < last_.ranking.size(); ++i) {
    ResultRow row = rows_[i];
    // Times are read now, so a rival that crossed the line since the finish shows its time. A
    // kart replaced since then (a new spawn) has none to show.
    const race::Kart* k = last_.ranking[i];
    if (std::find(present.begin(), present.end(), k) != present.end() && k->finished) row.time = k->finishT;
    r.rows.push_back(std::move(row));
  }
  return r;
}

void RaceResults::showResultsCard(const race::Game& game) {
  if (last_.mode == race::Mode::trial) {
    TrialResult trial{last_.newBest, last_.time, last_.lapTimes, std::nullopt, {}};
    if (last_.medal) trial.medal = last_.medal->reached, trial.medalTimes = last_.medal->times;
    screens_.showCard(trialCard(trial));
    return;
  }
  MetaLinks& links = screens_.metaLinks();
  const std::string shareText = "I won " + last_.trackName + " in skidlark, the free 3D kart racer. Can you beat me?";
  screens_.showCard(raceCard(raceResult(game), portraits_, last_.place == 1 ? links.shareButton(shareText) : nullptr,
                             links.moreGames()));
}

void RaceResults::showCupStandings(race::Game& game) {
  if (!game.state().gp) return;
  std::vector<CupRow> rows;
  for (const race::CupEntry& e : game.endCup()) rows.push_back({e.name, e.points});
  screens_.showCard(cupStandingsCard(rows));
}

}  // namespace ui
