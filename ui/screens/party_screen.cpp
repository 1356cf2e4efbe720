/*
 * Runs the party's join screen: keys, pad controls and clicks change the roster, and the card is
 * then drawn again from it. The handlers act only on presses while the card is showing, and return
 * true when they used the input, so others can have the rest. Starting a cup goes straight to the
 * game, while a single race first asks for a track through chooseTrack and begins in startRace.
 * The roster is the only record of who has joined, and open empties it.
 */
#include "ui/screens/party_screen.h"

#include <charconv>

#include "race/game.h"
#include "ui/screens/screen_view.h"

namespace ui {

namespace {

// The whole text must be a number: "12" gives 12, while "" and "2x" give nothing. Commands without
// a seat or index therefore pass through press harmlessly.
std::optional<int> number(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool leftKey(const std::string& k) { return k == "a" || k == "A"; }
bool rightKey(const std::string& k) { return k == "d" || k == "D"; }

}  // namespace

void PartyScreen::install(overlay::ClickDispatcher& clicks) {
  clicks.on({"data-party"}, [this](overlay::Element& target, const std::string& attr) {
    if (!game_) return;
    game_->sound().unlock();
    press(target.attr(attr), target.attr("data-arg"));
  });
}

// Each opening starts with no players and with rivals on, at the saved difficulty if a game is
// attached.
void PartyScreen::open() {
  roster_.clear();
  roster_.setRivals(true);
  if (game_) roster_.setDifficulty(game_->save().difficulty());
  show();
}

bool PartyScreen::showing() const {
  const overlay::Element* card = screens_.card();
  return card && card->hasClass("party");
}

void PartyScreen::show() {
  screens_.showCard(partyCard(roster_, portraits_, [this](const std::string& id) { return colourOf(id); }));
}

bool PartyScreen::key(const std::string& name, bool down) {
  if (!down || !game_ || !showing()) return false;
  using race::SeatDevice;
  const auto keyboard = roster_.seatOf(SeatDevice::keyboard);
  // The keyboard is split when its seat holds something other than the whole device. This decides
  // below which keys belong to which player.
  const bool split = keyboard && roster_.party().seats[*keyboard].device != SeatDevice::keyboard;
  if (!keyboard) {
    if (name == "Enter") {
      roster_.join(SeatDevice::keyboard, -1, game_->save().kartId());
      show();
      return true;
    }
    if (name == "Escape") {
      game_->showMenu();
      return true;
    }
    return false;
  }
  // Escape works in two stages: here it takes the keyboard's players out, and only a further
  // press, with no keyboard seat left, goes to the menu. The loop looks the seat up again after
  // each removal and ends when none is found.
  if (name == "Escape") {
    // Both halves leave together: the keyboard is out of the party.
    while (const auto seat = roster_.seatOf(SeatDevice::keyboard)) roster_.leave(*seat);
    show();
    return true;
  }
  if (name == "q" && !split) {
    roster_.splitKeyboard();
    show();
    return true;
  }
  // A and D steer the choice of the only keyboard player, or of the left half after a split.
  const SeatDevice left = split ? SeatDevice::keysLeft : SeatDevice::keyboard;
  if (leftKey(name) || rightKey(name)) {
    keyboardKart(left, leftKey(name) ? -1 : 1);
    return true;
  }
  // Before a split the arrow keys are not taken, so they return false.
  if (split && (name == "ArrowLeft" || name == "ArrowRight")) {
    keyboardKart(SeatDevice::keysRight, name == "ArrowLeft" ? -1 : 1);
    return true;
  }
  return false;
}

void PartyScreen::keyboardKart(race::SeatDevice device, int step) {
  if (const auto seat = roster_.seatOf(device)) roster_.nextKart(*seat, step);
  show();
}

bool PartyScreen::pad(const std::string& control, bool down, int padId) {
  if (!down || !game_ || !showing()) return false;
  // Seats are looked up by pad id, so each controller joins, leaves and changes karts for itself.
  const auto seat = roster_.seatOf(race::SeatDevice::pad, padId);
  if (!seat) {
    if (control == "a" || control == "start") {
      // Only a pad that joins an empty roster asks for the saved kart; later ones pass an empty
      // id.
      roster_.join(race::SeatDevice::pad, padId, roster_.size() == 0 ? game_->save().kartId() : "");
      show();
      return true;
    }
    if (control == "b") {
      game_->showMenu();
      return true;
    }
    return false;
  }
  if (control == "b") {
    roster_.leave(*seat);
    show();
    return true;
  }
  const bool left = control == "dpleft" || control == "stickleft";
  if (left || control == "dpright" || control == "stickright") {
    roster_.nextKart(*seat, left ? -1 : 1);
    show();
    return true;
  }
  if (control == "start") {
    // Uses the same path as a click on Race, so the track is chosen first.
    press("race", {});
    return true;
  }
  return false;
}

void PartyScreen::press(const std::string& what, const std::string& arg) {
  if (!game_) return;
  const auto seat = number(arg);
  // A negative number is refused before the cast, since -1 would become a huge unsigned index.
  if ((what == "prev" || what == "next") && seat && *seat >= 0) {
    roster_.nextKart(static_cast<std::size_t>(*seat), what == "prev" ? -1 : 1);
  } else if (what == "rivals") {
    roster_.setRivals(!roster_.party().rivals);
  } else if (what == "diff" && seat) {
    // Picking a difficulty also turns rivals on, otherwise the choice would not be lit on the
    // card.
    roster_.setRivals(true);
    roster_.setDifficulty(*seat);
  } else if (what == "split") {
    roster_.splitKeyboard();
  } else if (what == "gp" && roster_.size() > 0) {
    game_->startParty(roster_.party(), race::Mode::gp, 0);
    // Returns early so that the show() at the end does not put the party card back over what was
    // just started.
    return;
  } else if (what == "race" && roster_.size() > 0) {
    if (chooseTrack) chooseTrack();
    return;
  }
  show();
}

void PartyScreen::startRace(int track) {
  // The roster is checked again here because the track arrives in a separate call, after the Race
  // button was pressed.
  if (game_ && roster_.size() > 0) game_->startParty(roster_.party(), race::Mode::race, track);
}

std::string PartyScreen::colourOf(const std::string& kartId) const {
  return game_ ? kartColour(*game_, kartId) : "#ffffff";
}

}  // namespace ui
