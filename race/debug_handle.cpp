// The debug handle's members, straight onto the game.
#include "race/debug_handle.h"

#include <cmath>

#include "race/game.h"

namespace race {

Kart* DebugHandle::kart() const { return game_.kart.get(); }

std::vector<Kart*> DebugHandle::rivals() const {
  std::vector<Kart*> out;
  for (const auto& r : game_.rivals) out.push_back(r.get());
  return out;
}

const world::Track* DebugHandle::track() const { return game_.track(); }
ItemField* DebugHandle::items() const { return game_.items(); }
Phase DebugHandle::phase() const { return game_.phase; }
Mode DebugHandle::mode() const { return game_.mode; }
const CupState* DebugHandle::gp() const { return game_.gp ? &*game_.gp : nullptr; }
double DebugHandle::raceT() const { return game_.raceT; }
double DebugHandle::fps() const { return game_.fps; }
int DebugHandle::quality() const { return game_.camera.quality; }
bool DebugHandle::autoDrive() const { return game_.autoDrive; }
void DebugHandle::setAuto(bool on) { game_.autoDrive = on; }
InputOverride& DebugHandle::override() { return game_.override; }
GameSave& DebugHandle::save() { return game_.save; }
world::RenderSettings* DebugHandle::renderer() { return game_.camera.view().render; }
std::vector<Kart*> DebugHandle::standings() const { return game_.standings(); }
void DebugHandle::showMenu() { game_.showMenu(); }
void DebugHandle::useItem(Kart& k) { game_.useItem(k); }

void DebugHandle::startRace(int track, Mode mode) {
  game_.mode = mode;
  if (mode == Mode::gp) game_.gp = CupState{track, {}};
  game_.startRace(track);
}

void DebugHandle::skipCount() { game_.countT = 0.01; }
void DebugHandle::setLaps(int n) { game_.raceLaps = n; }

void DebugHandle::sim(double seconds) {
  const auto steps = static_cast<long>(std::lround(seconds * 60.0));
  for (long i = 0; i < steps; ++i) {
    if (game_.phase != Phase::race && game_.phase != Phase::done) return;
    FrameEvents events;
    game_.raceStep(1.0 / 60.0, events);
  }
}

}  // namespace race
