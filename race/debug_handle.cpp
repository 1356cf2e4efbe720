// The debug handle's members, straight onto the game.
#include "race/debug_handle.h"

#include <cmath>

#include "platform/store/kv_store.h"
#include "race/game.h"

namespace race {

// Reads and changes the game's private state, which DebugHandle can reach as a friend of Game; the
// handle holds nothing but the reference to that game. Starting, stepping and contact handling run
// the game's own methods, so what is driven from here follows the same rules as a frame of play.
// Debug mode counts as off when the store is null, the key is absent or the read throws a standard
// exception.
bool debugEnabled(platform::KeyValueStore* store) {
  if (!store) return false;
  try {
    const auto value = store->get(std::string(kDebugKey));
    return value && *value == "1";
  } catch (const std::exception&) {
    return false;
  }
}

Kart* DebugHandle::kart() const { return game_.humans_.empty() ? nullptr : game_.humans_.front().get(); }

std::vector<Kart*> DebugHandle::rivals() const { return game_.rivalPtrs_; }
const std::vector<Kart*>& DebugHandle::karts() const { return game_.all_; }
ItemField* DebugHandle::items() const { return game_.stage_.items(); }
ItemFieldView* DebugHandle::itemView() const { return game_.stage_.itemView(); }
std::vector<AiDriver>& DebugHandle::drivers() const { return game_.drivers_; }
int DebugHandle::quality() const { return game_.camera_.quality; }
void DebugHandle::setAuto(bool on) { game_.state_.autoDrive = on; }
InputOverride& DebugHandle::override() { return game_.override_; }
GameSave& DebugHandle::save() { return game_.save_; }
world::RenderSettings* DebugHandle::renderer() { return game_.camera_.view().render; }
void DebugHandle::useItem(Kart& k) { game_.useItem(k); }

void DebugHandle::startRace(int track, Mode mode, std::optional<world::TrackVariant> variant) {
  switch (mode) {
    case Mode::race:
    case Mode::trial:
      // A way round given here is for this race only; the player's choice stays as it is.
      game_.beginRace(mode, track, variant.value_or(game_.variants_.chosen()));
      break;
    // A cup takes `track` as its starting round and ignores `variant`.
    case Mode::gp: game_.startCup(track); break;
  }
}

// A sliver of time is left rather than zero, so the next countdown step still runs down and makes
// the switch to the race itself.
void DebugHandle::skipCount() { game_.state_.countT = 0.01; }
void DebugHandle::setLaps(int n) { game_.state_.raceLaps = n; }

void DebugHandle::sim(double seconds) {
  // Rounds to the nearest whole step: 0.5 s gives 30 steps, 0.01 s gives 0.6 and so one step, and
  // a negative time gives none.
  const auto steps = static_cast<long>(std::lround(seconds * 60.0));
  for (long i = 0; i < steps; ++i) {
    // Read afresh before each step because a step can end the race; the simulation then carries on
    // in `done`.
    const Phase phase = game_.state_.phase;
    if (phase != Phase::race && phase != Phase::done) return;
    FrameEvents events;
    game_.raceStep(1.0 / 60.0, events);
  }
}

void DebugHandle::step(double dt, FrameEvents& events) { game_.raceStep(dt, events); }
void DebugHandle::resolveContacts() { game_.resolveContacts(); }
void DebugHandle::onItemEvent(ItemEvent kind, Kart& k, const Kart* by) { game_.onItemEvent(kind, k, by); }
void DebugHandle::adaptQuality(float dt, double fps, bool racing) { game_.camera_.adaptQuality(dt, fps, racing); }

}  // namespace race
