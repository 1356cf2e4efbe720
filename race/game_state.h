// What the game is doing, as the screens, the HUD, the meta panel and the tests read it: the
// phase, the mode, the running cup, the clocks and lap times of the race. Only the game writes
// it; everyone else gets `Game::state()`, a const view.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace race {

enum class Phase { menu, count, race, done, paused };
enum class Mode { race, trial, gp };

const char* phaseName(Phase phase);
const char* modeName(Mode mode);
std::optional<Mode> modeFromName(std::string_view name);

// The running cup: the race being run and points by kart name in first-added order.
struct CupState {
  int round = 0;
  bool mirror = false;  // the mirror cup: every round reflected
  std::vector<std::pair<std::string, int>> points;
};

struct GameState {
  Phase phase = Phase::menu;
  Mode mode = Mode::race;
  std::optional<CupState> gp;
  double countT = 0.0;
  double raceT = 0.0;
  double lapStartT = 0.0;
  std::vector<double> lapTimes;
  int lapsCounted = 0;
  int raceLaps = 3;
  bool autoDrive = false;
  // The party players whose controller went mid-race, by name, until one is plugged in again.
  std::vector<std::string> reconnect;
  double fps = 60.0;

  // A race is under way: counting down or racing (not paused, not finished).
  bool racing() const { return phase == Phase::count || phase == Phase::race; }
};

// What the countdown shows with `countT` seconds left: 3, 2 or 1, then 0 for "GO!" over its last
// quarter second. The HUD's number and the start lights both follow it.
int countdownNumber(double countT);

}  // namespace race
