// The debug handle: read access to the race state and a few operations that drive the game
// without a window. Installed at start-up only when the store holds "1" under `skidlark.debug`;
// tests and the debug console use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "race/game.h"

namespace race {

inline constexpr std::string_view kDebugKey = "skidlark.debug";

class DebugHandle {
 public:
  explicit DebugHandle(Game& game) : game_(game) {}

  Kart* kart() const;
  std::vector<Kart*> rivals() const;
  const world::Track* track() const;
  ItemField* items() const;
  Phase phase() const;
  Mode mode() const;
  const CupState* gp() const;
  double raceT() const;
  double fps() const;
  int quality() const;

  bool autoDrive() const;
  void setAuto(bool on);
  InputOverride& override();
  GameSave& save();
  world::RenderSettings* renderer();

  std::vector<Kart*> standings() const;
  void showMenu();
  void useItem(Kart& kart);
  // Sets the mode (a new cup for `gp`, its round the track) and starts the race on the track.
  void startRace(int track = 0, Mode mode = Mode::race);
  void skipCount();
  void setLaps(int n);
  // seconds * 60 race steps of 1/60 s, each only while the phase is `race` or `done`.
  void sim(double seconds);

 private:
  Game& game_;
};

}  // namespace race
