// The names of the phases and modes, as the debug console reads and prints them, and what the
// countdown shows.
#include "race/game_state.h"

#include <algorithm>

#include "race/sim_timer.h"

namespace race {

const char* phaseName(Phase phase) {
  switch (phase) {
    case Phase::menu: return "menu";
    case Phase::count: return "count";
    case Phase::race: return "race";
    case Phase::done: return "done";
    case Phase::paused: return "paused";
  }
  return "";
}

const char* modeName(Mode mode) {
  switch (mode) {
    case Mode::race: return "race";
    case Mode::trial: return "trial";
    case Mode::gp: return "gp";
  }
  return "";
}

std::optional<Mode> modeFromName(std::string_view name) {
  for (Mode m : {Mode::race, Mode::trial, Mode::gp}) {
    if (name == modeName(m)) return m;
  }
  return std::nullopt;
}

int countdownNumber(double countT) {
  return sim_timer::above(countT, 0.25) ? std::min(3, sim_timer::wholeSecondsLeft(countT)) : 0;
}

}  // namespace race
