#include "ui/screens/screen_actions.h"

#include <charconv>
#include <optional>

#include "race/game.h"
#include "race/kart_table.h"
#include "ui/screens/race_results.h"
#include "ui/screens/screen_view.h"
#include "world/track.h"

namespace ui {

namespace {

std::optional<int> parseIndex(const std::string& text, int count) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value >= count) return std::nullopt;
  return value;
}

}  // namespace

void ScreenActions::install(overlay::ClickDispatcher& clicks) {
  clicks.on({"data-kart", "data-diff", "data-track", "data-act"},
            [this](overlay::Element& target, const std::string& attr) { handle(target, attr); });
}

void ScreenActions::handle(const overlay::Element& target, const std::string& attr) {
  if (!game_) return;
  game_->sound().unlock();
  const std::string value = target.attr(attr);
  if (attr == "data-kart") chooseKart(value);
  else if (attr == "data-diff") chooseDifficulty(value);
  else if (attr == "data-track") startTrack(value);
  else if (attr == "data-act") act(value);
}

void ScreenActions::chooseKart(const std::string& id) {
  if (race::kartIndex(id) < 0) return;
  game_->save.kart = id;
  results_.saveGame(*game_);
  game_->showMenu();
  game_->respawnMenuKart();
}

void ScreenActions::chooseDifficulty(const std::string& index) {
  const auto diff = parseIndex(index, static_cast<int>(race::kDifficulties.size()));
  if (!diff) return;
  game_->save.diff = *diff;
  results_.saveGame(*game_);
  game_->showMenu();
}

void ScreenActions::startTrack(const std::string& index) {
  if (const auto track = parseIndex(index, static_cast<int>(world::trackDefs().size()))) game_->startRace(*track);
}

int ScreenActions::loadedTrack() const {
  const world::Track* track = game_->track();
  if (!track) return 0;
  const auto& defs = world::trackDefs();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].name == track->def.name) return static_cast<int>(i);
  }
  return 0;
}

void ScreenActions::act(const std::string& action) {
  race::Game& g = *game_;
  if (action == "pick") {
    screens_.showTrackPick(false);
  } else if (action == "trialpick") {
    screens_.showTrackPick(true);
  } else if (action == "gp") {
    g.mode = race::Mode::gp;
    g.gp = race::CupState{};
    g.startRace(0);
  } else if (action == "gpnext") {
    if (!g.gp || g.gp->round + 1 >= static_cast<int>(world::trackDefs().size())) return;
    g.gp->round += 1;
    g.startRace(g.gp->round);
  } else if (action == "gpend") {
    results_.showCupStandings(g);
  } else if (action == "again") {
    g.startRace(loadedTrack());
  } else if (action == "resume") {
    g.togglePause();
  } else if (action == "menu") {
    g.showMenu();
  } else if (action == "how") {
    screens_.showHelp();
  } else if (action == "sound") {
    g.save.sound = !g.save.soundOn();
    g.sound().setMuted(!g.save.soundOn());
    results_.saveGame(g);
    g.showMenu();
  }
}

}  // namespace ui
