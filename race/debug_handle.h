// The debug handle: what the debug console and the tests may do beyond a player's commands,
// such as reaching into a kart, skipping the countdown or stepping the race without a window.
// Installed at start-up only when the store holds "1" under `skidlark.debug`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/game.h"

namespace race {

inline constexpr std::string_view kDebugKey = "skidlark.debug";

// Whether the store switches debug mode on ("1" under kDebugKey); false without a store or when
// it cannot be read. The game installs its debug handle by it and the host its console.
bool debugEnabled(platform::KeyValueStore* store);

class DebugHandle {
 public:
  explicit DebugHandle(Game& game) : game_(game) {}

  // The karts to change: the player's, the rivals, all in list order.
  Kart* kart() const;
  std::vector<Kart*> rivals() const;
  const std::vector<Kart*>& karts() const;
  ItemField* items() const;
  ItemFieldView* itemView() const;
  std::vector<AiDriver>& drivers() const;
  int quality() const;

  void setAuto(bool on);
  InputOverride& override();
  GameSave& save();
  world::RenderSettings* renderer();

  void useItem(Kart& kart);
  // Starts the race on the track in the mode (a cup from the track's round).
  void startRace(int track = 0, Mode mode = Mode::race, std::optional<world::TrackVariant> variant = std::nullopt);
  void skipCount();
  void setLaps(int n);
  // seconds * 60 race steps of 1/60 s, each only while the phase is `race` or `done`.
  void sim(double seconds);
  // One race step of `dt` seconds, whatever the phase.
  void step(double dt, FrameEvents& events);
  void resolveContacts();
  void onItemEvent(ItemEvent kind, Kart& kart, const Kart* by = nullptr);
  void adaptQuality(float dt, double fps, bool racing);

 private:
  Game& game_;
};

}  // namespace race
