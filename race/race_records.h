// What a finish is worth: the records of the player's save (best race and lap times per track,
// wins), season points by place, cup points by place, and the cup's standings. Pure rules on
// plain values, so the game applies them and the result cards only show what came out.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "race/game_save.h"
#include "race/game_state.h"
#include "race/medals.h"
#include "race/variant_save.h"
#include "world/track_variant.h"

namespace race {

class Kart;

// One finish of the player's kart, as the result cards show it.
struct RaceFinish {
  Mode mode = Mode::race;
  bool newBest = false;
  bool newGhost = false;  // a time trial faster than the circuit's stored run: its ghost now
  // A time trial on a circuit with medals: the medal of the circuit's best trial after this
  // finish, the medal times, and whether this finish reached gold for the first time.
  struct TrialMedal {
    Medal reached = Medal::none;
    MedalTimes times;
    bool firstGold = false;
  };
  std::optional<TrialMedal> medal;
  double time = 0.0;
  std::vector<double> lapTimes;
  int place = 1;
  std::string trackName;  // as shown: the circuit's name, with the way round when not the normal one
  world::TrackVariant variant = world::TrackVariant::normal;
  std::string recordId;              // what the records are kept under (world::circuitId)
  std::vector<const Kart*> ranking;  // at the moment of the finish
  std::optional<int> round;          // in a cup
  std::vector<const Kart*> humans;   // the human karts in seat order: the player alone, or a party
  bool party = false;                // a party's race, which recorded nothing
};

// Season points by place (3 in a time trial).
int seasonPoints(bool trial, int place);
// Cup points for a 1-based place: 10, 7, 5, 3, 1, and 0 beyond.
int cupPointsFor(int place);
// The cup's totals, highest first; equal totals keep the order karts were first added.
std::vector<CupEntry> cupStandings(std::vector<CupEntry> points);

// Writes a finish into the records: a new best time (reported in `finish.newBest`) and a new best
// lap, into the save for the normal direction and into `variants` for the others, and a win for
// first place outside a time trial into the save.
void recordFinish(GameSave& save, VariantSave& variants, RaceFinish& finish);
// Adds the cup points of the finish to the cup, in ranking order.
void addCupPoints(CupState& cup, const RaceFinish& finish);

}  // namespace race
