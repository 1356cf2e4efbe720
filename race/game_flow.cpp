// Start-up, spawning karts, starting races, the menu, looks and the host's input entry points.
#include <algorithm>

#include "platform/store/kv_store.h"
#include "race/debug_handle.h"
#include "race/game.h"
#include "race/kart_table.h"

namespace race {

namespace {

constexpr const char* kGameId = "skidlark";
constexpr const char* kVersion = "0.1.1";
constexpr float kMenuAlong = -6.0f;

bool debugEnabled(platform::KeyValueStore* store) {
  if (!store) return false;
  try {
    const auto value = store->get(std::string(kDebugKey));
    return value && *value == "1";
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Karts being loaded for one spawn request. Shared with the load callbacks, so the karts live
// until their models have arrived even when a newer request has replaced this one.
struct Game::Spawn {
  int gen = 0;
  std::unique_ptr<Kart> player;
  std::vector<std::unique_ptr<Kart>> rivals;
  std::vector<AiDriver> drivers;
  int pending = 0;
  std::function<void()> done;
};

Game::Game(GameDeps deps)
    : camera(deps.view),
      tasks_(deps.tasks),
      clock_(deps.clock),
      stage_(deps.stage),
      models_(deps.models),
      store_(deps.store),
      sceneRoot_(deps.sceneRoot) {
  if (deps.random) {
    random_ = deps.random;
  } else {
    ownRandom_ = std::make_unique<SystemRandom>();
    random_ = ownRandom_.get();
  }
  screens_ = deps.hooks.screens ? deps.hooks.screens : &defaultScreens_;
  hud_ = deps.hooks.hud ? deps.hooks.hud : &defaultHud_;
  sound_ = deps.hooks.sound ? deps.hooks.sound : &defaultSound_;
  results_ = deps.hooks.results ? deps.hooks.results : &defaultResults_;
  meta_ = deps.hooks.meta ? deps.hooks.meta : &defaultMeta_;
  ping_ = deps.hooks.ping ? deps.hooks.ping : &defaultPing_;
  controls.coarsePointer = deps.coarsePointer;
  rivalUseItem_ = [this](Kart& k) { useItem(k); };
  noItem_ = [](Kart&) {};
  lastFrameMs_ = clock_.monotonicMs();
}

Game::~Game() {
  if (ItemField* field = items()) field->forgetKarts();
  removeKartNodes();
}

void Game::start(int width, int height) {
  if (started_) return;
  started_ = true;
  save = GameSave::load(store_);
  sound_->setMuted(!save.soundOn());
  resize(width, height);
  if (debugEnabled(store_)) debug_ = std::make_unique<DebugHandle>(*this);
  meta_->init(metaInit());
  bootTask();
  ping_->usagePing(kGameId);
}

void Game::bootTask() {
  stage_.loadTrack(0, whileAlive([this](bool) {
    spawnKarts(false, [this] {
      if (kart && track()) kart->place(*track(), kMenuAlong, 0.0f);
      showMenu();
      screens_->removeSplash();
      tasks_.after(1900, whileAlive([this] {
        if (phase == Phase::menu) meta_->autoDaily();
      }));
    });
  }));
}

MetaInit Game::metaInit() {
  MetaInit init;
  init.game = kGameId;
  init.title = kGameId;
  init.version = kVersion;
  init.slots = {{"kart", "Kart paint", "kart paint"}, {"trail", "Boost trails", "boost trail"}};
  init.apply = whileAlive([this](const std::string& slot, std::optional<LookPalette> look) {
    setLook(slot, std::move(look));
  });
  init.onOpen = whileAlive([this] {
    if (phase == Phase::race || phase == Phase::count) togglePause();
  });
  init.onClose = whileAlive([this] {
    if (phase == Phase::menu) showMenu();
  });
  return init;
}

void Game::setLook(const std::string& slot, std::optional<LookPalette> look) {
  if (slot == "kart") kartLook_ = std::move(look);
  if (slot == "trail") trailLook_ = std::move(look);
  applyLooks();
}

void Game::applyLooks() {
  if (!kart) return;
  kart->paint(kartLook_ ? std::optional<std::string>(kartLook_->base) : std::nullopt);
  kart->setTrail(trailLook_ ? std::optional<std::string>(trailLook_->accent) : std::nullopt);
}

void Game::removeKartNodes() {
  if (!sceneRoot_) return;
  for (Kart* k : all_) {
    sceneRoot_->remove(k->root);
    sceneRoot_->remove(k->sparks);
    if (k->smoke) sceneRoot_->remove(k->smoke);
  }
}

void Game::rebuildLists() {
  all_.clear();
  rivalPtrs_.clear();
  if (kart) all_.push_back(kart.get());
  for (auto& r : rivals) {
    all_.push_back(r.get());
    rivalPtrs_.push_back(r.get());
  }
}

void Game::spawnKarts(bool withRivals, std::function<void()> done) {
  auto spawn = std::make_shared<Spawn>();
  spawn->gen = ++spawnGen_;
  spawn->done = std::move(done);

  const std::string playerId = save.kartId();
  spawn->player = std::make_unique<Kart>(playerId, KartOptions{"You", false}, *random_);
  if (withRivals) {
    const double base = kDifficulties[static_cast<std::size_t>(save.difficulty())].skill;
    int t = 0;
    for (const KartEntry& entry : kKartTable) {
      if (entry.id == playerId) continue;
      spawn->rivals.push_back(std::make_unique<Kart>(
          std::string(entry.id), KartOptions{std::string(entry.name), true}, *random_));
      spawn->drivers.emplace_back(base * (0.96 + 0.025 * t), t + 1);
      ++t;
    }
  }

  // Every kart loads its model; the last one to arrive installs the whole set, unless a newer
  // request has been made meanwhile, in which case this set is dropped unseen.
  std::vector<Kart*> loading{spawn->player.get()};
  for (auto& r : spawn->rivals) loading.push_back(r.get());
  spawn->pending = static_cast<int>(loading.size());
  for (Kart* k : loading) {
    k->load(models_, whileAlive([this, spawn](bool) {
      if (--spawn->pending > 0 || spawn->gen != spawnGen_) return;
      installSpawn(*spawn);
      if (spawn->done) spawn->done();
    }));
  }
}

void Game::installSpawn(Spawn& spawn) {
  if (ItemField* field = items()) field->forgetKarts();
  removeKartNodes();
  kart = std::move(spawn.player);
  rivals = std::move(spawn.rivals);
  drivers = std::move(spawn.drivers);
  rebuildLists();
  if (sceneRoot_) {
    sceneRoot_->add(kart->root);
    sceneRoot_->add(kart->sparks);
    if (kart->smoke) sceneRoot_->add(kart->smoke);
    for (auto& r : rivals) {
      sceneRoot_->add(r->root);
      sceneRoot_->add(r->sparks);
    }
  }
  applyLooks();
}

void Game::placeGrid() {
  const world::Track& t = *track();
  std::vector<Kart*> order = rivalPtrs_;
  order.push_back(kart.get());
  for (std::size_t k = 0; k < order.size(); ++k) {
    Kart& kt = *order[k];
    const float along = -10.0f - 7.0f * static_cast<float>(k / 2);
    const float lateral = (k % 2 == 0 ? 0.4f : -0.4f) * t.hw;
    kt.place(t, along, lateral);
    kt.laps = -1;
    kt.finished = false;
    kt.finishT = 0.0;
    kt.item.reset();
    kt.spinT = 0.0f;
    kt.shield = 0.0f;
    kt.boostT = 0.0f;
  }
}

void Game::startRace(int trackIndex) {
  const int gen = ++raceGen_;
  screens_->showLoading();
  stage_.loadTrack(trackIndex, whileAlive([this, gen, trackIndex](bool) {
    if (gen != raceGen_) return;
    // A prop that failed to load still leaves a complete circuit; only a missing one stops here.
    if (!track() || stage_.loadedIndex() != trackIndex) {
      showMenu();
      return;
    }
    spawnKarts(mode != Mode::trial, [this, gen] {
      if (gen != raceGen_ || !kart || !track()) return;
      placeGrid();
      phase = Phase::count;
      countT = kCountdown;
      raceT = 0.0;
      lapStartT = 0.0;
      lapTimes.clear();
      lapsCounted = 0;
      if (ItemField* field = items()) field->group()->visible = mode != Mode::trial;
      screens_->hideOverlay();
      RaceHudLayout layout;
      layout.touchPad = controls.coarsePointer;
      layout.itemButton = mode != Mode::trial;
      layout.position = mode != Mode::trial;
      hud_->showRaceHud(layout);
    });
  }));
}

void Game::showMenu() {
  ++raceGen_;  // a race start still loading is dropped
  phase = Phase::menu;
  gp.reset();
  hud_->hideRaceHud();
  screens_->showMainMenu();
}

void Game::respawnMenuKart() {
  spawnKarts(false, [this] {
    if (kart && track()) kart->place(*track(), kMenuAlong, 0.0f);
  });
}

void Game::keyDown(const std::string& name, bool repeat) {
  sound_->unlock();
  const KeyAction action = controls.keyDown(name);
  if (repeat) return;
  // Until the track cards exist, a debug build starts races from the menu with 1, 2 and 3.
  if (debug_ && phase == Phase::menu && name.size() == 1 && name[0] >= '1' && name[0] <= '3') {
    debug_->startRace(name[0] - '1', mode);
    return;
  }
  if (action == KeyAction::useItem) itemButton();
  if (action == KeyAction::togglePause) pauseButton();
}

void Game::keyUp(const std::string& name) { controls.keyUp(name); }

void Game::padButton(const std::string& button, bool down) {
  if (down) sound_->unlock();
  controls.setPad(button, down);
}

void Game::itemButton() {
  if (phase == Phase::race && kart && kart->item) useItem(*kart);
}

void Game::pauseButton() {
  if (phase == Phase::race || phase == Phase::count || phase == Phase::paused) togglePause();
}

void Game::resize(int width, int height) { camera.resize(width, height); }

void Game::onVisibility(bool visible) {
  // Keys released while the window was hidden never reach us; forget them.
  if (!visible) controls.releaseAll();
}

}  // namespace race
