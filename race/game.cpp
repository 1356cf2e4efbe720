// The frame loop and the race step: countdown, karts, contacts, items, finishes and laps.
#include "race/game.h"

#include <algorithm>
#include <cmath>

#include "race/debug_handle.h"
#include "race/sim_timer.h"
#include "race/steering_assist.h"

namespace race {

// Advances the game by one displayed frame. The phase picks the step: a countdown that holds the
// karts still, a race step, or an idle update in the menu; a paused game stops before any of them.
// The step moves the karts and collects events, and views, sound, rumble, camera and HUD then
// follow from the result. Within the race step the order is humans, rivals, contacts, items,
// finishes and laps, and the last human's finish hands the result over to records and results. The
// kart lists hold the humans first, which ranking, fading and the human and rival spans rely on.
void Game::frame(double nowMs) {
  // A gap of 200 ms still counts as 0.05 s, so after a stall the race runs slow instead of letting
  // karts leap ahead.
  const double dt = std::min(kMaxStep, (nowMs - lastFrameMs_) / 1000.0);
  // Set before the early return below, so the time spent paused does not arrive as one long step
  // on resuming.
  lastFrameMs_ = nowMs;
  // Moves the average 5% towards this frame's rate: at 60, a 0.05 s frame (20 fps) gives 58. The
  // 0.001 floor avoids dividing by zero.
  state_.fps += (1.0 / std::max(dt, 0.001) - state_.fps) * 0.05;

  const world::Track* t = track();
  const Phase phase = state_.phase;
  if (humans_.empty() || !t || phase == Phase::paused) return;
  const Kart& first = *humans_.front();

  FrameEvents events;
  if (phase == Phase::count) {
    countdownStep(dt);
  } else if (phase == Phase::race || phase == Phase::done) {
    raceStep(dt, events);
  } else {
    for (auto& h : humans_) h->update(dt, ControlInput{}, *t, events);
  }
  followViews(static_cast<float>(dt));

  if (events.boost) sound_->boost();
  if (events.wall) sound_->thud();
  if (settings_.rumble && (events.boost || events.wall)) device_->rumble(events.wall ? 0.5f : 0.3f, 120);
  if (events.drift) sound_->skid();
  // The step above may have changed the phase, so what follows goes by the new one.
  const Phase now = state_.phase;
  const bool active = now == Phase::race || now == Phase::count || now == Phase::done;
  const Kart& heard = attention();
  sound_->update(std::fabs(heard.speed) / 50.0, heard.drifting > 0, heard.offroad, active);

  // The order matters: the camera moves first, is then pushed clear of props and boxes, and its
  // final position decides which karts are in the way.
  camera_.mirrored = world::mirrored(t->variant);
  camera_.update(static_cast<float>(dt), first, now == Phase::menu);
  if (now != Phase::menu) {
    keepCameraOutOfProps();
    keepCameraOutOfBoxes();
  }
  fadeKartsInTheWay();
  hud_->setSpeedLines(first.boostT > 0.05f && now == Phase::race && !camera_.calm);

  hudTimer_ -= dt;
  if (now != Phase::menu && hudTimer_ <= 0.0) {
    hudTimer_ = kHudInterval;
    hud_->refreshHud();
  }
  camera_.adaptQuality(static_cast<float>(dt), state_.fps, now == Phase::race);
}

void Game::showItems() {
  if (ItemFieldView* view = stage_.itemView()) view->sync();
}

void Game::followViews(float dt) {
  for (auto& v : views_) v->follow(dt);
  if (ghostView_ && ghostView_->kartView().loaded()) ghostView_->show(state_.raceT, dt);
}

// The chase camera rides through the rows of item boxes the karts drive through; it rises over
// a box instead of cutting it open with the near plane.
void Game::keepCameraOutOfBoxes() {
  ItemField* field = stage_.items();
  if (!field || !field->inPlay) return;
  cameraObstacles_.clear();
  for (const ItemField::Box& box : field->boxes) {
    // A box still waiting to respawn is no obstacle.
    if (box.respawn <= 0.0) cameraObstacles_.push_back(field->boxCentre(box));
  }
  camera_.keepClear(cameraObstacles_, ItemField::kBoxCameraClearance);
}

// Fences, trees, tents and grandstands stand close to the road: the camera pulls in rather than
// cutting one open with the near plane.
void Game::keepCameraOutOfProps() { camera_.keepOutOf(stage_.props(), CameraRig::kPropClearance); }

// A rival between the camera and the player's kart would hide it, or fill the view when right
// behind: it is drawn see-through while it is there.
void Game::fadeKartsInTheWay() {
  constexpr float kReach = 2.8f;      // m from the line of sight
  constexpr float kMidHeight = 1.6f;  // where a kart's bulk is
  const glm::vec3 eye = camera_.position;
  const glm::vec3 target = humans_.front()->pos + glm::vec3(0.0f, kMidHeight, 0.0f);
  const glm::vec3 sight = target - eye;
  const float length2 = glm::dot(sight, sight);
  // View 0 belongs to the first human, the kart being looked at, so it is never faded.
  for (std::size_t i = 1; i < views_.size(); ++i) {
    KartView& v = *views_[i];
    const glm::vec3 p = v.kart().pos + glm::vec3(0.0f, kMidHeight, 0.0f);
    // Where the kart lies along the line of sight: 0 at the camera, 1 at the player's kart. A line
    // of zero length gives 0, which counts as not between.
    const float t = length2 > 0.0f ? glm::dot(p - eye, sight) / length2 : 0.0f;
    const bool between = t > 0.0f && t < 1.0f && glm::distance(eye + sight * t, p) < kReach &&
                         glm::distance(p, target) > Kart::kBodyReach;
    v.setOpacity(between && state_.phase != Phase::menu ? KartView::kInTheWayOpacity : 1.0f);
  }
}

void Game::showCountText(const std::string& text) {
  if (hud_->countText() != text) hud_->showCount(text);
}

void Game::countdownStep(double dt) {
  const world::Track& t = *track();
  double& countT = state_.countT;
  const int before = sim_timer::wholeSecondsLeft(countT);
  sim_timer::countDown(countT, dt);
  const int after = sim_timer::wholeSecondsLeft(countT);
  const int shown = countdownNumber(countT);
  showCountText(shown > 0 ? std::to_string(shown) : "GO!");
  // Beeps only in the step where the whole seconds change to 3, 2 or 1, not on every frame.
  if (after != before && after >= 1 && after <= 3) sound_->beep(440);
  if (countT <= 0.0) {
    state_.phase = Phase::race;
    sound_->beep(880);
    // A new countdown may have begun within the 600 ms, so the text is hidden only if it still
    // reads "GO!".
    tasks_.after(600, whileAlive([this] {
                   if (hud_->countText() == "GO!") hud_->hideCount();
                 }));
  }
  for (Kart* k : all_) {
    FrameEvents discarded;
    // Zeroed before each update, so the karts are simulated on the grid without building up speed;
    // their events are dropped.
    k->speed = 0.0f;
    k->update(dt, ControlInput{}, t, discarded);
  }
}

void Game::raceStep(double dt, FrameEvents& events) {
  const world::Track* t = track();
  // Checked here as well because the debug handle calls this step directly, without the checks in
  // `frame`.
  if (humans_.empty() || !t) return;
  const auto step = static_cast<float>(dt);
  state_.raceT += dt;

  // Every human's boosts, walls and drifts are heard.
  for (std::size_t i = 0; i < humans_.size(); ++i) humans_[i]->update(dt, humanInput(i, *t, step), *t, events);

  // The rubber band holds the rivals to the human in front.
  const Kart& lead = *leadingKart(humanPtrs_);
  // Driver i belongs to rival i, so both lists must keep the same length and order. The humans
  // have already moved when the rivals decide.
  for (std::size_t i = 0; i < rivals_.size(); ++i) {
    Kart& rival = *rivals_[i];
    const ControlInput in = drivers_[i].step(rival, *t, step, lead, all_, rivalUseItem_, *random_);
    FrameEvents discarded;
    rival.update(dt, in, *t, discarded);
  }

  resolveContacts();

  if (state_.mode != Mode::trial) {
    if (ItemField* field = stage_.items()) {
      field->update(dt, all_, [this](ItemEvent kind, Kart& k, const Kart* by) { onItemEvent(kind, k, by); });
      showItems();
    }
  }

  for (Kart* k : all_) {
    // The `finished` test keeps the first finish time; without it, later steps would overwrite it.
    // Karts finishing in the same step share one time.
    if (!k->finished && k->laps >= state_.raceLaps) {
      k->finished = true;
      k->finishT = state_.raceT;
    }
  }
  recorder_.step(state_.raceT, *humans_.front());
  // Laps are counted only in `race`, so the steps that run on in `done` cannot finish the race a
  // second time.
  if (state_.phase == Phase::race) countLaps();
}

ControlInput Game::humanInput(std::size_t seat, const world::Track& t, float dt) {
  Kart& kart = *humans_[seat];
  Pilot& pilot = pilots_[seat];
  // A finished kart drives on by itself while the others race. It is passed as its own lead, so
  // there is no other kart for it to be held to.
  if (kart.finished || state_.autoDrive) return pilot.autopilot.step(kart, t, dt, kart, all_, noItem_, *random_);
  static const InputOverride kNone;
  const InputOverride& override = seat == 0 ? override_ : kNone;
  ControlInput in = pilot.controls.readInput(override);
  // An override that sets the steering bypasses the assist, so it is not blended with the
  // autopilot's.
  if (settings_.steeringAssist && !override.steer) {
    const ControlInput driver = pilot.autopilot.step(kart, t, dt, kart, all_, noItem_, *random_);
    in.steer = assistSteer(in.steer, driver.steer, kart.lat, t.hw);
  }
  return in;
}

// The lap times and lap messages are the first human's; the race ends when every human is in.
void Game::countLaps() {
  GameState& s = state_;
  const Kart& first = *humans_.front();
  // Even without a new lap the finish must be checked: in a party another human may come in after
  // the first one, whose lap count no longer brings the race to an end.
  if (first.laps <= s.lapsCounted || first.laps < 1) {
    if (first.finished && allHumansFinished()) finishRace();
    return;
  }
  s.lapTimes.push_back(s.raceT - s.lapStartT);
  s.lapStartT = s.raceT;
  s.lapsCounted = first.laps;
  if (opponent_) {
    // A negative line time means the ghost has none for this lap. Crossing at 65 s against the
    // ghost's 63 s shows a gap of +2.
    if (const double line = opponent_->lapLineTime(first.laps); line >= 0.0) hud_->ghostGap(s.raceT - line);
  }
  if (first.finished) {
    if (allHumansFinished()) finishRace();
  } else if (first.laps == s.raceLaps - 1) {
    // With three laps, completing the first shows "LAP 2" and completing the second shows this.
    hud_->raceToast("FINAL LAP");
  } else {
    hud_->raceToast("LAP " + std::to_string(first.laps + 1));
  }
}

bool Game::allHumansFinished() const {
  return std::all_of(humans_.begin(), humans_.end(), [](const auto& h) { return h->finished; });
}

// The engine heard is the human kart nearest the middle of the humans (the only one alone).
const Kart& Game::attention() const {
  glm::vec3 centre(0.0f);
  for (const auto& h : humans_) centre += h->pos;
  // Needs at least one human, or this divides by zero.
  centre /= static_cast<float>(humans_.size());
  const Kart* nearest = humans_.front().get();
  for (const auto& h : humans_) {
    if (glm::distance(h->pos, centre) < glm::distance(nearest->pos, centre)) nearest = h.get();
  }
  return *nearest;
}

void Game::finishRace() {
  // Set first, which stops further lap counting. The ranking, place and cup points are then worked
  // out for every race, while records, season points and saving are left out for a party.
  state_.phase = Phase::done;
  RaceFinish finish;
  finish.mode = state_.mode;
  const Kart& first = *humans_.front();
  finish.time = first.finishT;
  finish.lapTimes = state_.lapTimes;
  if (const world::Track* t = track()) {
    finish.variant = t->variant;
    // The normal direction's records stay under the circuit's name in the GameSave.
    finish.recordId = t->variant == world::TrackVariant::normal ? t->def.name : circuitId();
    finish.trackName = t->def.name;
    if (t->variant != world::TrackVariant::normal)
      finish.trackName += std::string(" · ") + world::variantLabel(t->variant);
  }
  finish.ranking = standings();
  // The index in the ranking plus one, so the leader is place 1.
  finish.place =
      static_cast<int>(std::find(finish.ranking.begin(), finish.ranking.end(), &first) - finish.ranking.begin()) + 1;
  finish.humans.assign(humanPtrs_.begin(), humanPtrs_.end());
  if (finish.mode == Mode::gp && state_.gp) {
    finish.round = state_.gp->round;
    addCupPoints(*state_.gp, finish);
  }
  // A party's race is nobody's record: the owner's progress stays as it was.
  if (party_) {
    finish.party = true;
    results_->finishRace(*this, finish);
    return;
  }
  // Both record calls come before the medal is read and the save is written, so that the save
  // includes this race.
  recordFinish(save_, variants_, finish);
  recordTrial(finish);
  meta_->points(seasonPoints(finish.mode == Mode::trial, finish.place));
  // A first gold on a circuit is worth as much as a race win.
  if (finish.medal && finish.medal->firstGold) meta_->points(seasonPoints(false, 1));
  writeSave();
  if (finish.variant != world::TrackVariant::normal) variantSaver_.save(variants_);
  results_->finishRace(*this, finish);
}

std::span<const Kart* const> Game::humans() const {
  return std::span<const Kart* const>(allConst_).first(humans_.size());
}

std::span<const Kart* const> Game::rivals() const {
  return std::span<const Kart* const>(allConst_).subspan(humans_.size());
}

const KartView* Game::view(const Kart& k) const {
  for (const auto& v : views_) {
    if (&v->kart() == &k) return v.get();
  }
  return nullptr;
}

std::vector<const Kart*> Game::standings() const {
  std::vector<const Kart*> order = allConst_;
  // Finished karts come first by time, the rest by distance along the track. The stable sort
  // leaves ties in list order, so a human stays ahead of a rival with the same finish time.
  std::stable_sort(order.begin(), order.end(), [](const Kart* a, const Kart* b) {
    if (a->finished != b->finished) return a->finished;
    if (a->finished) return a->finishT < b->finishT;
    return a->along > b->along;
  });
  return order;
}

// Handles each pair once, in the horizontal plane only. Pairs are settled one after another, so a
// push can cause a new overlap with a kart already handled, which waits for the next step.
void Game::resolveContacts() {
  constexpr float limit2 = kContactDistance * kContactDistance;
  for (std::size_t i = 0; i < all_.size(); ++i) {
    for (std::size_t j = i + 1; j < all_.size(); ++j) {
      Kart& a = *all_[i];
      Kart& b = *all_[j];
      const float dx = b.pos.x - a.pos.x;
      const float dz = b.pos.z - a.pos.z;
      const float d2 = dx * dx + dz * dz;
      // Karts almost on the same spot are skipped because they give no usable direction to push
      // in.
      if (d2 > limit2 || d2 < 0.000001f) continue;
      const float d = std::sqrt(d2);
      const glm::vec3 n(dx / d, 0.0f, dz / d);
      // Each kart takes half the overlap: at 1.5 m apart with a contact distance of 2.1 m, each
      // moves 0.3 m.
      const float push = (kContactDistance - d) / 2.0f;
      a.pos -= n * push;
      b.pos += n * push;
      const float closing = (b.vel.x - a.vel.x) * n.x + (b.vel.z - a.vel.z) * n.z;
      // Negative means the karts are approaching. At -4 each one's velocity changes by 2 along the
      // normal, leaving no closing speed and no bounce. Karts already separating are left alone,
      // or this would drag them together.
      if (closing < 0.0f) {
        a.vel += n * closing * 0.5f;
        b.vel -= n * closing * 0.5f;
        if (!a.ai || !b.ai) sound_->thud();
      }
    }
  }
}

void Game::onItemEvent(ItemEvent kind, Kart& k, const Kart* by) {
  // A human's rocket or oil spinning another kart is news to that human.
  if (kind == ItemEvent::spin && by && !by->ai && by != &k) {
    hud_->raceToast("Hit " + k.name + "!");
    return;
  }
  // Only humans get feedback from here on, including for a spin with no other human to credit.
  if (k.ai) return;
  switch (kind) {
    case ItemEvent::item: sound_->beep(990); break;
    case ItemEvent::pad: sound_->boost(); break;
    case ItemEvent::spin:
      sound_->thud();
      if (settings_.rumble) device_->rumble(0.6f, 200);
      hud_->raceToast("Spun out!");
      break;
    case ItemEvent::blocked: hud_->raceToast("Shield blocked it!"); break;
  }
}

void Game::useItem(Kart& k) {
  if (ItemField* field = stage_.items()) field->use(k, all_);
  showItems();
  if (!k.ai) sound_->boost();
}

void Game::pause() {
  if (!state_.racing()) return;
  state_.phase = Phase::paused;
  screens_->showPause();
}

void Game::resume() {
  if (state_.phase != Phase::paused) return;
  screens_->hideOverlay();
  // The remaining countdown tells which phase was paused: 1.2 s left goes back to counting, zero
  // goes back to the race.
  state_.phase = state_.countT > 0.0 ? Phase::count : Phase::race;
}

void Game::togglePause() {
  if (state_.phase == Phase::paused) {
    resume();
  } else {
    pause();
  }
}

}  // namespace race
