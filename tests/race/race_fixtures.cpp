#include "race_fixtures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "race/debug_handle.h"

namespace race::testing {

const world::Track& circuit(int index, world::TrackVariant variant) {
  // Built on first use: most tests drive the normal circuits only.
  static std::array<std::unique_ptr<world::Track>, 3 * world::kTrackVariants.size()> tracks;
  // Circuits are laid out in blocks of variants: with two variants, index 1 and variant 1 would
  // give slot 1 * 2 + 1 = 3. There is room for indexes 0 to 2 and no check here, so callers must
  // stay in that range.
  auto& slot =
      tracks[static_cast<std::size_t>(index) * world::kTrackVariants.size() + static_cast<std::size_t>(variant)];
  if (!slot) slot = std::make_unique<world::Track>(world::trackDefs()[static_cast<std::size_t>(index)], variant);
  return *slot;
}

gfx::NodePtr kartModel(const std::string& id) {
  auto shared = std::make_shared<gfx::Material>();
  auto geo = std::make_shared<gfx::Geometry>();
  geo->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  auto root = gfx::Node::group("Scene");
  auto bodyMesh = gfx::Node::mesh(geo, shared, id);
  root->add(bodyMesh);
  for (const char* wheel : {"wheel-front-left", "wheel-front-right", "wheel-back-left", "wheel-back-right"}) {
    bodyMesh->add(gfx::Node::mesh(geo, shared, wheel));
  }
  auto driver = gfx::Node::group("character");
  driver->add(gfx::Node::mesh(geo, shared, "head"));
  bodyMesh->add(driver);
  bodyMesh->add(gfx::Node::mesh(geo, shared, "spoiler"));
  // Every mesh casts and takes shadows, as the model cache sets them.
  root->traverse([](gfx::Node& n) { n.castShadow = n.receiveShadow = n.kind == gfx::NodeKind::Mesh; });
  return root;
}

void FakeModels::copy(const std::string& name, CopyDone done) {
  ++requests;
  // Decided when the copy is requested, so changing `failing` afterwards does not affect a copy
  // already queued.
  const bool fail = failing.count(name) > 0;
  tasks_.post([name, fail, done = std::move(done)] { done(fail ? nullptr : kartModel(name)); });
}

void FakeStage::loadTrack(int index, world::TrackVariant variant, std::function<void(bool ok)> done) {
  if (index < 0 || index > 2) {
    tasks_.post([done = std::move(done)] { done(false); });
    return;
  }
  // Already loaded: succeeds without new items, and `builds` stays as it was.
  if (index == index_ && variant == variant_) {
    tasks_.post([done = std::move(done)] { done(true); });
    return;
  }
  // The loaded circuit changes only when this task runs; until then track() and items() still give
  // the old one.
  tasks_.post([this, index, variant, done = std::move(done)] {
    index_ = index;
    variant_ = variant;
    items_ = std::make_unique<ItemsOnTrack>(circuit(index, variant), random_);
    ++builds;
    done(true);
  });
}

void teleport(const world::Track& t, Kart& k, float along) {
  // floor, not truncation, so a place before the line counts as lap -1.
  const int laps = static_cast<int>(std::floor(along / t.length));
  k.place(t, along, 0.0f);
  k.laps = laps;
  // idx is fresh from place(); copying it leaves no jump from the old position.
  k.lastI = k.idx;
  k.along = static_cast<float>(laps) * t.length + t.samples[static_cast<std::size_t>(k.idx)].d;
}

int RecordingSound::count(const std::string& entry) const {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

GameRig::GameRig(bool debug, std::uint64_t seed) : random(seed) {
  if (debug) store.values[std::string(kDebugKey)] = "1";
  boot();
}

void GameRig::restart() {
  // Assigning over the old game would build the new one first, before those writes reached the
  // store.
  game.reset();  // its writers finish their last writes as it goes
  boot();
}

void GameRig::boot() {
  ViewObjects view;
  view.camera = &cameraNode;
  view.render = &render;
  GameHooks hooks;
  hooks.sound = &sound;
  hooks.hud = &hud;
  hooks.screens = &screens;
  hooks.ghosts = &ghostNet;
  hooks.results = &results;
  hooks.meta = &meta;
  GameDeps deps{tasks, clock, stage,   models, &store,  scene.root.get(),
                view,  hooks, &random, false,  "9.8.7", "testgame"};
  deps.systemReducedMotion = systemReducedMotion;
  game = std::make_unique<Game>(deps);
  game->start(1100, 800);
  settle();
}

void GameRig::frame(double ms) {
  clock.advanceMs(ms);
  game->frame(clock.monotonicMs());
  tasks.runPending();
}

void GameRig::frames(int n, double ms) {
  for (int i = 0; i < n; ++i) frame(ms);
}

void GameRig::startRace(int track, Mode mode, int laps, std::optional<world::TrackVariant> variant) {
  game->debug()->setLaps(laps);
  game->debug()->startRace(track, mode, variant);
  settle();
}

void GameRig::runCountdown() {
  // Gives up silently after 400 frames, so callers check the phase themselves.
  for (int i = 0; i < 400 && game->state().phase == Phase::count; ++i) frame();
}

}  // namespace race::testing
