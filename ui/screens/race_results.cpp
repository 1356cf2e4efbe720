/*
 * Keeps a snapshot of the finish, shows the trial or race card from it after a delay, and builds
 * the cup standings on request. Names, marks and colours are fixed at the finish, while finish
 * times are read when the card is built. `rows_` and `last_.ranking` are filled together in the
 * same order, and later code pairs them by index.
 */
#include "ui/screens/race_results.h"

#include <algorithm>

#include "race/game.h"
#include "ui/hud/hud_view.h"
#include "ui/screens/party_card.h"
#include "ui/screens/screen_view.h"
#include "world/track.h"

namespace ui {

RaceResults::RaceResults(ScreenView& screens, HudView& hud, platform::TaskQueue& tasks, Portraits& portraits)
    : screens_(screens), hud_(hud), tasks_(tasks), portraits_(portraits) {}

RaceResults::~RaceResults() {
  // The pending callback holds `this`, so it must not outlive the object.
  if (cardTimer_) tasks_.cancel(cardTimer_);
}

void RaceResults::finishRace(const race::Game& game, const race::RaceFinish& finish) {
  race::RaceHudLayout layout;
  layout.touchPad = layout.itemButton = layout.pauseButton = false;
  layout.position = finish.mode != race::Mode::trial;
  hud_.showRaceHud(layout);

  last_ = finish;
  rows_.clear();
  // Alone, the player's row stands out; in a party, every player's, named in their kart's colour.
  for (const race::Kart* k : finish.ranking) {
    const bool human = std::find(finish.humans.begin(), finish.humans.end(), k) != finish.humans.end();
    rows_.push_back({k->id, k->name, std::nullopt, finish.party ? human : k == game.player(),
                     finish.party && human ? kartColour(game, k->id) : std::string()});
  }

  // A new finish replaces a card still waiting, so an older timer cannot show the new result
  // early.
  if (cardTimer_) tasks_.cancel(cardTimer_);
  // The game is captured by reference and must still exist when the timer fires.
  cardTimer_ = tasks_.after(kCardDelayMs, [this, &game] {
    cardTimer_ = 0;
    // The player may have gone to the menu or begun another race during the delay; then the phase
    // is no longer `done` and no card appears.
    if (game.state().phase == race::Phase::done) showResultsCard(game);
  });
}

RaceResult RaceResults::raceResult(const race::Game& game) const {
  RaceResult r;
  r.place = last_.place;
  r.trackName = last_.trackName;
  r.round = last_.round;
  // A cup is counted as one race for each track.
  r.races = static_cast<int>(world::trackDefs().size());
  if (last_.party) {
    // Rows run in ranking order, so the first marked one is the best-placed party player. Found at
    // index 2, it gives place 3.
    const auto best = std::find_if(rows_.begin(), rows_.end(), [](const ResultRow& row) { return row.me; });
    if (best != rows_.end()) {
      r.party = best->name;
      r.place = static_cast<int>(best - rows_.begin()) + 1;
    }
  }
  const auto& present = game.karts();
  for (std::size_t i = 0; i < last_.ranking.size(); ++i) {
    ResultRow row = rows_[i];
    // Times are read now, so a rival that crossed the line since the finish shows its time. A
    // kart replaced since then (a new spawn) has none to show.
    const race::Kart* k = last_.ranking[i];
    // The search compares addresses only. `k->finished` is read after the kart is found among the
    // present ones, because a replaced kart's pointer must not be followed; keep the two tests in
    // this order.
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
  // Without a cup there are no standings to end or show.
  if (!game.state().gp) return;
  std::vector<CupRow> rows;
  // The cup's points are kept by name: a party's players are the names of its karts.
  const auto& party = game.party();
  std::vector<std::pair<std::string, std::string>> players;  // name, kart
  if (party) {
    for (std::size_t i = 0; i < party->seats.size(); ++i)
      players.emplace_back(race::seatName(i), party->seats[i].kartId);
  }
  for (const race::CupEntry& e : game.endCup()) {
    // Outside a party `players` is empty and this finds nothing; the entry's own `player` flag
    // marks the row instead.
    const auto player = std::find_if(players.begin(), players.end(), [&](const auto& p) { return p.first == e.name; });
    if (!party) {
      rows.push_back({e.name, e.points, e.player, {}, false});
    } else {
      const bool human = player != players.end();
      rows.push_back({e.name, e.points, human, human ? kartColour(game, player->second) : std::string(), true});
    }
  }
  screens_.showCard(cupStandingsCard(rows));
}

}  // namespace ui
