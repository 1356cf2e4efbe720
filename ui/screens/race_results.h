// The results cards: 1.6 s after the player's finish the card for the mode, and at the end of
// a cup the cup standings.
//
// The game calls `finishRace` in the step in which the player's kart completes its last lap,
// once it has ended the race and written the records, counters and points of the finish.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/app/task_queue.h"
#include "race/game_hooks.h"
#include "race/race_records.h"
#include "ui/screens/results_cards.h"

namespace ui {

class ScreenView;
class HudView;

class RaceResults final : public race::GameResults {
 public:
  static constexpr double kCardDelayMs = 1600;

  RaceResults(ScreenView& screens, HudView& hud, platform::TaskQueue& tasks, Portraits& portraits);
  ~RaceResults() override;
  RaceResults(const RaceResults&) = delete;
  RaceResults& operator=(const RaceResults&) = delete;

  void finishRace(const race::Game& game, const race::RaceFinish& finish) override;
  // Ends the game's cup and shows its standings.
  void showCupStandings(race::Game& game);

 private:
  void showResultsCard(const race::Game& game);
  RaceResult raceResult(const race::Game& game) const;

  ScreenView& screens_;
  HudView& hud_;
  platform::TaskQueue& tasks_;
  Portraits& portraits_;
  race::RaceFinish last_;
  std::vector<ResultRow> rows_;  // id, name and mark as they were at the finish
  platform::TaskQueue::TimerId cardTimer_ = 0;
};

}  // namespace ui
