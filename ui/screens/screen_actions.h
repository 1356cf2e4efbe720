// The action dispatcher of the screens: a click on a button carrying `data-kart`, `data-diff`,
// `data-track`, `data-act` or `data-ghost` (or on anything inside it) first unlocks the sound,
// then chooses a kart, a difficulty or a time trial's opponent, starts a race, or runs the named
// action (track choice, cup, restart, pause, menu, help, sound, quit). Everything that changes the
// game goes through its commands.
#pragma once

#include <functional>
#include <string>

#include "platform/overlay/click_dispatcher.h"

namespace race {
class Game;
}

namespace ui {

class ScreenView;
class RaceResults;
class OptionsScreen;
class PartyScreen;

class ScreenActions {
 public:
  ScreenActions(ScreenView& screens, RaceResults& results, std::function<void()> quit = {})
      : screens_(screens), results_(results), quit_(std::move(quit)) {}
  // Whether "quit" closes the game (the host gave a way to).
  bool canQuit() const { return static_cast<bool>(quit_); }

  void attach(race::Game& game) { game_ = &game; }
  void setOptions(OptionsScreen* options) { options_ = options; }
  void setParty(PartyScreen* party) { party_ = party; }
  // Registers the five attributes with the overlay's dispatcher.
  void install(overlay::ClickDispatcher& clicks);
  // Handles a click on `target`, which carries `attr`.
  void handle(const overlay::Element& target, const std::string& attr);
  void act(const std::string& action);

 private:
  void chooseKart(const std::string& id);
  void chooseDifficulty(const std::string& index);
  void chooseVariant(const std::string& slug);
  void startTrack(const std::string& index);
  void chooseOpponent(const std::string& name);

  ScreenView& screens_;
  RaceResults& results_;
  race::Game* game_ = nullptr;
  OptionsScreen* options_ = nullptr;
  PartyScreen* party_ = nullptr;
  std::function<void()> quit_;
  bool pickTrial_ = false;  // the track choice on show is the time trial's
  bool pickParty_ = false;  // ... or the party's
};

}  // namespace ui
