// What a finish means: records (best race and lap times per track), wins and cups, season
// points for the meta layer, cup points, and the results cards 1.6 s later; then the cup
// standings at the end of a cup.
//
// The game calls `finishRace` in the step in which the player's kart completes its last lap.
// The record is written to the store after every change; a write that fails leaves the record
// in memory as it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/app/task_queue.h"
#include "race/game_hooks.h"
#include "ui/screens/results_cards.h"

namespace platform {
class KeyValueStore;
}

namespace race {
class Kart;
enum class Mode;
}

namespace ui {

class ScreenView;
class HudView;

class RaceResults final : public race::GameResults {
 public:
  static constexpr double kCardDelayMs = 1600;

  RaceResults(ScreenView& screens, HudView& hud, platform::TaskQueue& tasks, Portraits& portraits,
              platform::KeyValueStore* store);
  ~RaceResults() override;
  RaceResults(const RaceResults&) = delete;
  RaceResults& operator=(const RaceResults&) = delete;

  void finishRace(race::Game& game) override;
  void showCupStandings(race::Game& game);
  // Writes the whole record.
  void saveGame(race::Game& game);

  // Season points by place (3 in a time trial).
  static int seasonPoints(bool trial, int place);
  // The cup's totals, highest first; equal totals keep the order names were first added.
  static std::vector<CupRow> cupStandings(const std::vector<std::pair<std::string, int>>& points);

 private:
  struct Finish {
    race::Mode mode = static_cast<race::Mode>(0);
    bool newBest = false;
    double time = 0;
    std::vector<double> lapTimes;
    int place = 1;
    std::string trackName;
    std::vector<race::Kart*> ranking;
    std::vector<ResultRow> rows;  // id, name and mark as they were at the finish
    std::optional<int> round;
  };
  void showResultsCard(race::Game& game);
  RaceResult raceResult(race::Game& game) const;

  ScreenView& screens_;
  HudView& hud_;
  platform::TaskQueue& tasks_;
  Portraits& portraits_;
  platform::KeyValueStore* store_;
  Finish last_;
  platform::TaskQueue::TimerId cardTimer_ = 0;
};

}  // namespace ui
