/*
 * Turns clicks on elements with data attributes into calls on the game and the screens. One
 * handler receives the attribute that matched, reads its value and passes it to the method for
 * that kind of choice. The track choice serves solo races, trials and parties, so `pickTrial_` and
 * `pickParty_` remember which of them the chosen track is to start. Clicks are dropped until a
 * game is attached.
 */
#include "ui/screens/screen_actions.h"

#include <charconv>
#include <optional>

#include "race/game.h"
#include "race/kart_table.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/party_screen.h"
#include "ui/screens/race_results.h"
#include "ui/screens/screen_view.h"
#include "world/track.h"

namespace ui {

namespace {

// The whole text must be a number from 0 to `count - 1`. With a count of 3, "2" gives 2, while
// "3", "-1", "2a" and an empty text give nothing.
std::optional<int> parseIndex(const std::string& text, int count) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value >= count) return std::nullopt;
  return value;
}

}  // namespace

void ScreenActions::install(overlay::ClickDispatcher& clicks) {
  clicks.on({"data-kart", "data-diff", "data-variant", "data-track", "data-act", "data-ghost"},
            [this](overlay::Element& target, const std::string& attr) { handle(target, attr); });
}

void ScreenActions::handle(const overlay::Element& target, const std::string& attr) {
  if (!game_) return;
  game_->sound().unlock();
  const std::string value = target.attr(attr);
  if (attr == "data-kart")
    chooseKart(value);
  else if (attr == "data-diff")
    chooseDifficulty(value);
  else if (attr == "data-variant")
    chooseVariant(value);
  else if (attr == "data-track")
    startTrack(value);
  else if (attr == "data-act")
    act(value);
  else if (attr == "data-ghost")
    chooseOpponent(value);
}

void ScreenActions::chooseOpponent(const std::string& name) {
  const auto opponent = race::opponentFromName(name);
  if (!opponent) return;
  game_->chooseOpponent(*opponent);
  // Opponents belong to time trials, so it is the trial form of the track choice that is shown
  // again.
  screens_.showTrackPick(true);
}

void ScreenActions::chooseKart(const std::string& id) { game_->chooseKart(id); }

void ScreenActions::chooseDifficulty(const std::string& index) {
  if (const auto diff = parseIndex(index, static_cast<int>(race::kDifficulties.size()))) game_->chooseDifficulty(*diff);
}

void ScreenActions::chooseVariant(const std::string& slug) {
  const auto variant = world::variantFromSlug(slug);
  if (!variant) return;
  game_->chooseVariant(*variant);
  // Shows the same kind of track choice again. `pickParty_` is left alone, so changing the variant
  // during a party's choice still leads to the party's race.
  screens_.showTrackPick(pickTrial_);
}

void ScreenActions::startTrack(const std::string& index) {
  const auto track = parseIndex(index, static_cast<int>(world::trackDefs().size()));
  if (!track) return;
  // `act` never leaves both flags set: choosing a party clears `pickTrial_`, and the other two
  // choices clear `pickParty_`.
  if (pickParty_ && party_) {
    party_->startRace(*track);
  } else if (pickTrial_) {
    game_->startTrial(*track);
  } else {
    game_->startRace(*track);
  }
}

// Uses the game without a check, so callers other than `handle` must wait until one is attached.
// Unknown actions do nothing, nor do the party and options actions while their screen is not set.
void ScreenActions::act(const std::string& action) {
  race::Game& g = *game_;
  if (action == "pick" || action == "trialpick") {
    pickTrial_ = action == "trialpick";
    // Clears what an earlier party choice left behind; otherwise the next track picked would start
    // the party's race.
    pickParty_ = false;
    g.chooseMode(pickTrial_ ? race::Mode::trial : race::Mode::race);
    screens_.showTrackPick(pickTrial_);
  } else if (action == "party" && party_) {
    party_->open();
  } else if (action == "partypick") {
    // Reached from the join screen through its `chooseTrack` callback. The plain race form of the
    // track choice is shown, and only `pickParty_` tells the two apart afterwards.
    pickTrial_ = false;
    pickParty_ = true;
    screens_.showTrackPick(false);
  } else if (action == "gp") {
    g.startCup();
  } else if (action == "gpnext") {
    g.nextCupRace();
  } else if (action == "gpend") {
    results_.showCupStandings(g);
  } else if (action == "again") {
    g.raceAgain();
  } else if (action == "resume") {
    g.resume();
  } else if (action == "menu") {
    g.showMenu();
  } else if (action == "quitask") {
    // The question about quitting the cup appears only over a paused game.
    if (g.state().phase == race::Phase::paused) screens_.showQuitCup();
  } else if (action == "options" && options_) {
    options_->open();
  } else if (action == "back" && options_) {
    options_->back();
  } else if (action == "how") {
    screens_.showHelp();
  } else if (action == "quit") {
    // Works only from the main menu and when the host gave a way to close the game.
    if (quit_ && g.state().phase == race::Phase::menu) quit_();
  } else if (action == "friendcode") {
    // A code that does not read leaves the field as typed for the player to mend.
    if (g.chooseFriend(screens_.friendField().value())) screens_.showTrackPick(true);
  } else if (action == "sound") {
    g.setSoundOn(!g.save().soundOn());
  } else if (action == "mirrorcup") {
    g.setMirrorCup(!g.variantSave().mirrorCupOn());
    g.showMenu();
  }
}

}  // namespace ui
