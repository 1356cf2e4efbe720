// The frame loop and the race step: countdown, karts, contacts, items, finishes and laps.
#include "race/game.h"

#include <algorithm>
#include <cmath>

#include "race/debug_handle.h"

namespace race {

const char* phaseName(Phase phase) {
  switch (phase) {
    case Phase::menu: return "menu";
    case Phase::count: return "count";
    case Phase::race: return "race";
    case Phase::done: return "done";
    case Phase::paused: return "paused";
  }
  return "";
}

const char* modeName(Mode mode) {
  switch (mode) {
    case Mode::race: return "race";
    case Mode::trial: return "trial";
    case Mode::gp: return "gp";
  }
  return "";
}

std::optional<Mode> modeFromName(std::string_view name) {
  for (Mode m : {Mode::race, Mode::trial, Mode::gp}) {
    if (name == modeName(m)) return m;
  }
  return std::nullopt;
}

void GameResults::finishRace(Game& game) { game.phase = Phase::done; }

void Game::frame(double nowMs) {
  const double dt = std::min(kMaxStep, (nowMs - lastFrameMs_) / 1000.0);
  lastFrameMs_ = nowMs;
  fps += (1.0 / std::max(dt, 0.001) - fps) * 0.05;

  const world::Track* t = track();
  if (!kart || !t || phase == Phase::paused) return;

  FrameEvents events;
  if (phase == Phase::count) {
    countdownStep(dt);
  } else if (phase == Phase::race || phase == Phase::done) {
    raceStep(dt, events);
  } else {
    kart->update(static_cast<float>(dt), ControlInput{}, *t, events);
  }

  if (events.boost) sound_->boost();
  if (events.wall) sound_->thud();
  if (events.drift) sound_->skid();
  const bool active = phase == Phase::race || phase == Phase::count || phase == Phase::done;
  sound_->update(std::fabs(kart->speed) / 50.0, kart->drifting > 0, kart->offroad, active);

  camera.update(static_cast<float>(dt), *kart, phase == Phase::menu);
  hud_->setSpeedLines(kart->boostT > 0.05f && phase == Phase::race);

  hudTimer -= dt;
  if (phase != Phase::menu && hudTimer <= 0.0) {
    hudTimer = kHudInterval;
    hud_->refreshHud();
  }
  camera.adaptQuality(static_cast<float>(dt), fps, phase == Phase::race);
}

void Game::showCountText(const std::string& text) {
  if (hud_->countText() != text) hud_->showCount(text);
}

void Game::countdownStep(double dt) {
  const world::Track& t = *track();
  const int before = static_cast<int>(std::ceil(countT));
  countT -= dt;
  const int after = static_cast<int>(std::ceil(countT));
  showCountText(countT > 0.25 ? std::to_string(std::min(3, after)) : "GO!");
  if (after != before && after >= 1 && after <= 3) sound_->beep(440);
  if (countT <= 0.0) {
    phase = Phase::race;
    sound_->beep(880);
    tasks_.after(600, whileAlive([this] {
      if (hud_->countText() == "GO!") hud_->hideCount();
    }));
  }
  for (Kart* k : all_) {
    FrameEvents discarded;
    k->speed = 0.0f;
    k->update(static_cast<float>(dt), ControlInput{}, t, discarded);
  }
}

void Game::raceStep(double dt, FrameEvents& events) {
  const world::Track* t = track();
  if (!kart || !t) return;
  const auto step = static_cast<float>(dt);
  raceT += dt;

  const ControlInput input = (kart->finished || autoDrive)
                                 ? autopilot.step(*kart, *t, step, *kart, rivalPtrs_, noItem_, *random_)
                                 : controls.readInput(override);
  kart->update(step, input, *t, events);

  for (std::size_t i = 0; i < rivals.size(); ++i) {
    Kart& rival = *rivals[i];
    const ControlInput in =
        drivers[i].step(rival, *t, step, *kart, rivalPtrs_, rivalUseItem_, *random_);
    FrameEvents discarded;
    rival.update(step, in, *t, discarded);
  }

  resolveContacts();

  if (mode != Mode::trial) {
    if (ItemField* field = items()) {
      field->update(step, all_, [this](ItemEvent kind, Kart& k) { onItemEvent(kind, k); });
    }
  }

  for (Kart* k : all_) {
    if (!k->finished && k->laps >= raceLaps) {
      k->finished = true;
      k->finishT = raceT;
    }
  }
  if (phase == Phase::race) countLaps();
}

void Game::countLaps() {
  if (kart->laps <= lapsCounted || kart->laps < 1) return;
  lapTimes.push_back(raceT - lapStartT);
  lapStartT = raceT;
  lapsCounted = kart->laps;
  if (kart->finished) {
    results_->finishRace(*this);
  } else if (kart->laps == raceLaps - 1) {
    hud_->raceToast("FINAL LAP");
  } else {
    hud_->raceToast("LAP " + std::to_string(kart->laps + 1));
  }
}

std::vector<Kart*> Game::standings() const {
  std::vector<Kart*> order = all_;
  std::stable_sort(order.begin(), order.end(), [](const Kart* a, const Kart* b) {
    if (a->finished != b->finished) return a->finished;
    if (a->finished) return a->finishT < b->finishT;
    return a->along > b->along;
  });
  return order;
}

void Game::resolveContacts() {
  constexpr float limit2 = kContactDistance * kContactDistance;
  for (std::size_t i = 0; i < all_.size(); ++i) {
    for (std::size_t j = i + 1; j < all_.size(); ++j) {
      Kart& a = *all_[i];
      Kart& b = *all_[j];
      const float dx = b.pos.x - a.pos.x;
      const float dz = b.pos.z - a.pos.z;
      const float d2 = dx * dx + dz * dz;
      if (d2 > limit2 || d2 < 0.000001f) continue;
      const float d = std::sqrt(d2);
      const glm::vec3 n(dx / d, 0.0f, dz / d);
      const float push = (kContactDistance - d) / 2.0f;
      a.pos -= n * push;
      b.pos += n * push;
      const float closing = (b.vel.x - a.vel.x) * n.x + (b.vel.z - a.vel.z) * n.z;
      if (closing < 0.0f) {
        a.vel += n * closing * 0.5f;
        b.vel -= n * closing * 0.5f;
        if (&a == kart.get() || &b == kart.get()) sound_->thud();
      }
    }
  }
}

void Game::onItemEvent(ItemEvent kind, Kart& k) {
  if (&k != kart.get()) return;
  switch (kind) {
    case ItemEvent::item: sound_->beep(990); break;
    case ItemEvent::pad: sound_->boost(); break;
    case ItemEvent::spin:
      sound_->thud();
      hud_->raceToast("Spun out!");
      break;
    case ItemEvent::blocked: hud_->raceToast("Shield blocked it!"); break;
  }
}

void Game::useItem(Kart& k) {
  if (ItemField* field = items()) field->use(k, all_);
  if (&k == kart.get()) sound_->boost();
}

void Game::togglePause() {
  if (phase == Phase::race || phase == Phase::count) {
    phase = Phase::paused;
    screens_->showPause();
  } else if (phase == Phase::paused) {
    screens_->hideOverlay();
    phase = countT > 0.0 ? Phase::count : Phase::race;
  }
}

}  // namespace race
