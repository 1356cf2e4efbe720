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

// One kart's cup total, kept per kart (its model id and its driver's name, which the cards show).
struct CupEntry {
  std::string name;
  int points = 0;
  std::string kartId = {};
  bool player = false;  // the player's own kart
  bool operator==(const CupEntry&) const = default;
};

// The running cup: the race being run and each kart's points in first-added order.
struct CupState {
  int round = 0;
  bool mirror = false;  // the mirror cup: every round reflected
  std::vector<CupEntry> points;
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
