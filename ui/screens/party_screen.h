// The party's join screen: opened by "Party" on the main menu, it seats each device that asks
// and lets every seat choose its kart with its own controls, then starts the party's race (on
// the track chosen next) or its cup.
//
// While the card is up it hears the devices before the menus do: a controller joins with A or
// Start, changes kart with left and right and leaves with B; the keyboard joins with Enter,
// changes kart with A and D, and Q asks for a second keyboard player (then the arrows change the
// right half's kart); Escape takes the keyboard out. B or Escape from a device without a seat
// goes back to the main menu. Everything else goes on to the menus, so the focus ring, Enter on
// a button and clicks work as on every card.
#pragma once

#include <functional>
#include <string>

#include "platform/overlay/click_dispatcher.h"
#include "race/party_roster.h"
#include "ui/screens/party_card.h"
#include "ui/screens/portraits.h"

namespace race {
class Game;
}

namespace ui {

class ScreenView;

class PartyScreen {
 public:
  PartyScreen(ScreenView& screens, Portraits& portraits) : screens_(screens), portraits_(portraits) {}

  void attach(race::Game& game) { game_ = &game; }
  // Registers `data-party` with the overlay's dispatcher.
  void install(overlay::ClickDispatcher& clicks);

  // Shows the card with nobody seated yet, rivals on at the player's difficulty.
  void open();
  bool showing() const;
  // A key or a controller's control while the card is up; true when the join screen took it.
  bool key(const std::string& name, bool down);
  bool pad(const std::string& control, bool down, int padId);
  // A card button carrying `data-party` (with its `data-arg`).
  void press(const std::string& what, const std::string& arg);
  // The party chose "Race": the track choice starts its race.
  void startRace(int track);

  const race::PartyRoster& roster() const { return roster_; }
  // Shows the track choice for the party's race.
  std::function<void()> chooseTrack;

 private:
  void show();
  void keyboardKart(race::SeatDevice device, int step);
  std::string colourOf(const std::string& kartId) const;

  ScreenView& screens_;
  Portraits& portraits_;
  race::Game* game_ = nullptr;
  race::PartyRoster roster_;
};

}  // namespace ui
