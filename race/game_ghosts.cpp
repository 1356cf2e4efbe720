// The time trial's ghosts: recording the player's run, keeping a faster one, and racing against
// a ghost that only the view shows.
#include "race/debug_handle.h"
#include "race/game.h"
#include "race/ghost_code.h"
#include "race/ghost_codec.h"
#include "race/kart_table.h"
#include "race/target_ghosts.h"
#include "world/circuit_id.h"

namespace race {

// Runs the time trial's ghosts from the start of a trial to its finish. loadOpponent finds the
// chosen ghost, and raceAgainst checks it still belongs to the current trial before loading its
// view. At the finish recordTrial offers the recorded run to the store and works out the medal.
// Records and ghosts are looked up by the circuit id, which is empty without a track.
std::string Game::circuitId() const {
  return track() ? world::circuitId(track()->def, track()->variant) : std::string();
}

void Game::chooseOpponent(Opponent opponent) { ghosts_.chooseOpponent(opponent); }

// A code that does not parse returns false and leaves the current opponent chosen. The ghost
// itself is fetched when a trial starts.
bool Game::chooseFriend(const std::string& typedCode) {
  const auto code = parseGhostCode(typedCode);
  if (!code) return false;
  ghosts_.chooseOpponent(Opponent::friendGhost, *code);
  return true;
}

// When no ghost is found, the trial simply goes on without an opponent.
void Game::loadOpponent(int gen) {
  switch (trialRecord().opponentOr()) {
    case Opponent::best:
      ghosts_.loadGhost(circuitId(), whileAlive([this, gen](std::optional<Ghost> ghost, GhostFault) {
                          if (ghost) raceAgainst(std::make_shared<const Ghost>(std::move(*ghost)), gen, "BEST");
                        }));
      break;
    case Opponent::target:
      if (auto target = targetGhost(circuitId()))
        raceAgainst(std::make_shared<const Ghost>(std::move(*target)), gen, "TARGET");
      break;
    case Opponent::friendGhost:
      if (const auto& code = trialRecord().friendCode; code && ghostNet_->online()) {
        ghostNet_->fetch(*code, circuitId(),
                         whileAlive([this, gen, label = printGhostCode(*code)](std::optional<std::string> text) {
                           if (!text) return;
                           if (auto ghost = decodeGhost(*text))
                             raceAgainst(std::make_shared<const Ghost>(std::move(*ghost)), gen, label);
                         }));
      }
      break;
    case Opponent::none: break;
  }
}

// Ghosts can arrive late, so one is dropped if another start has happened, the trial is over or
// its kart is unknown.
void Game::raceAgainst(std::shared_ptr<const Ghost> ghost, int gen, std::string label) {
  if (gen != raceGen_ || state_.mode != Mode::trial || !state_.racing() || kartIndex(ghost->kart) < 0) return;
  dropGhost();
  // Shared with the view; this copy must be made before `ghost` is moved from below.
  opponent_ = ghost;
  opponentLabel_ = std::move(label);
  auto view = std::make_shared<GhostView>(std::move(ghost), *random_);
  ghostView_ = view;
  view->load(models_, whileAlive([this, view](bool) {
               // Another ghost, or none, may have taken its place while the model loaded.
               if (ghostView_ != view) return;
               if (sceneRoot_) view->addTo(*sceneRoot_);
               view->show(state_.raceT, 0.0f);
             }));
}

void Game::dropGhost() {
  if (ghostView_ && sceneRoot_) ghostView_->removeFrom(*sceneRoot_);
  ghostView_.reset();
  opponent_.reset();
}

void Game::recordTrial(RaceFinish& finish) {
  if (state_.mode != Mode::trial) return;
  const std::string circuit = circuitId();
  const MedalTimes medals = medalTimesFor(circuit);
  // Read before offer(), which may replace the best time it is judged by.
  const Medal before = medals.reached(trialRecord().bestOn(circuit));
  std::optional<Ghost> run = recorder_.finish(humans_.front()->finishT, state_.lapTimes);
  finish.newGhost = ghosts_.offer(circuit, humans_.front()->finishT, std::move(run));
  // A circuit without a gold time gives no medal, but newGhost is already set.
  if (medals.gold <= 0.0) return;
  RaceFinish::TrialMedal medal{medals.reached(trialRecord().bestOn(circuit)), medals, false};
  // True only on crossing the line: silver to gold counts, gold to gold does not.
  medal.firstGold = before < Medal::gold && medal.reached >= Medal::gold;
  finish.medal = medal;
}

}  // namespace race
