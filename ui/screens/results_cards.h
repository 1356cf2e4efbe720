// The results cards as element trees: the time-trial card, the race card (with cup points in a
// cup) and the cup standings card. The caller gathers what they show into the records below.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/overlay/build.h"
#include "race/medals.h"
#include "ui/screens/portraits.h"

namespace ui {

struct TrialResult {
  bool newBest = false;
  double time = 0;
  std::vector<double> lapTimes;
  // On a circuit with medals: the medal of the circuit's best trial and the medal times.
  std::optional<race::Medal> medal;
  race::MedalTimes medalTimes;
};

// One row of the race card, in ranking order; `time` is empty for a kart still racing.
struct ResultRow {
  std::string kartId;
  std::string name;
  std::optional<double> time;
  bool me = false;
  std::string colour;  // a party player's name is shown in their kart's colour
};

struct RaceResult {
  int place = 1;
  std::string trackName;
  std::vector<ResultRow> rows;
  // In a cup: the round (0-based) and the number of races.
  std::optional<int> round;
  int races = 0;
  std::string party;  // in a party: the best-placed player's name, whose place is `place`
};

struct CupRow {
  std::string name;
  int points = 0;
  bool me = false;     // the player's own row, or a party player's
  std::string colour;  // as in ResultRow
  bool party = false;
};

overlay::ElementPtr trialCard(const TrialResult& result);
// The medal row of the time-trial card: the medal held ("🥇 Gold") or "No medal yet", then the
// next one to chase with its time ("Next: 💎 Platinum 1:20.64"); nothing after platinum.
overlay::ElementPtr medalRow(race::Medal medal, const race::MedalTimes& times);
// `share` is the meta layer's share button (placed on a win), `more` its block of links; both
// may be null.
overlay::ElementPtr raceCard(const RaceResult& result, Portraits& portraits, overlay::ElementPtr share,
                             overlay::ElementPtr more);
overlay::ElementPtr cupStandingsCard(const std::vector<CupRow>& entries);

// The title of the race card for a place: "🏆 You win!", "2nd place!", "4th place".
std::string raceTitle(int place);

}  // namespace ui
