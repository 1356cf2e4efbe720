#include "race/ghost_view.h"

#include <algorithm>

namespace race {

namespace {

// The drift time that shows a mini-turbo level's sparks (Kart::charge in reverse).
float driftTimeFor(int charge) {
  switch (charge) {
    case 1: return 1.0f;
    case 2: return 2.0f;
    case 3: return 3.0f;
    default: return 0.0f;
  }
}

}  // namespace

GhostView::GhostView(std::shared_ptr<const Ghost> ghost, RandomSource& random)
    : ghost_(std::move(ghost)), puppet_(ghost_->kart, KartOptions{"Ghost", true}), view_(puppet_, random) {
  view_.root->name = "ghost:" + ghost_->kart;
}

void GhostView::load(world::ModelSource& models, std::function<void(bool ok)> done) {
  models.copy(ghost_->kart, [this, done = std::move(done)](const gfx::NodePtr& copy) {
    const bool ok = copy != nullptr;
    attachModel(copy);
    if (done) done(ok);
  });
}

void GhostView::attachModel(const gfx::NodePtr& model) {
  if (!model || view_.model) return;
  view_.attachModel(model);
  view_.paint(ghost_->paint.empty() ? std::nullopt : std::optional<std::string>(ghost_->paint));
  if (!ghost_->trail.empty()) view_.setTrail(ghost_->trail);
  // The body's materials are already the view's own; the wheels and driver share theirs with
  // every other copy of the model, so they get copies before they are made see-through.
  const auto& own = view_.bodyMats;
  view_.root->traverse([&](gfx::Node& n) {
    n.castShadow = false;
    n.receiveShadow = false;
    if (n.kind != gfx::NodeKind::Mesh || !n.material || &n == view_.flame.get()) return;
    if (std::find(own.begin(), own.end(), n.material) == own.end()) n.material = n.material->clone();
    n.material->transparent = true;
    n.material->opacity = std::min(n.material->opacity, kOpacity);
    n.material->touch();
    n.renderOrder = 2;
  });
}

void GhostView::show(double raceT, float dt) {
  const GhostSample s = ghost_->at(raceT, hint_);
  puppet_.pos = glm::vec3(s.x, 0.0f, s.z);
  puppet_.heading = s.heading;
  puppet_.speed = s.speed;
  puppet_.slide = s.slide;
  puppet_.hop = s.hop;
  puppet_.drifting = s.driftDir != 0 ? 1 : 0;
  puppet_.driftDir = s.driftDir;  // NOLINT(bugprone-signed-char-misuse): -1, 0 or 1 in a signed byte
  puppet_.driftT = driftTimeFor(s.charge);
  puppet_.boostT = s.boost ? 1.0f : 0.0f;
  puppet_.offroad = s.offroad;
  view_.follow(dt);
}

}  // namespace race
