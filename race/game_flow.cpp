// Start-up, spawning karts, the commands that start races and cups and return to the menu,
// the player's choices, looks and the host's input entry points.
#include <algorithm>

#include "platform/store/kv_store.h"
#include "race/debug_handle.h"
#include "race/game.h"
#include "race/kart_table.h"
#include "world/circuit_id.h"

namespace race {

namespace {

// Turns the player's choices into karts on a circuit. A race start goes through beginRace, which
// loads the circuit, then spawnKarts, which loads the karts, then a callback that sets the grid
// and begins the countdown. Either load may finish after the player has moved on, so raceGen_
// numbers the race starts and spawnGen_ the sets of karts, and an outdated set or start is never
// put into play. Choices go into the save or the settings in memory first and are then handed to a
// saver.
constexpr float kMenuAlong = -6.0f;

}  // namespace

// Karts being loaded for one spawn request. Shared with the load callbacks, so the karts live
// until their models have arrived even when a newer request has replaced this one.
struct Game::Spawn {
  // The value of spawnGen_ when this request was made; if the two differ once the models are in, a
  // newer request has taken over.
  int gen = 0;
  std::vector<std::unique_ptr<Kart>> humans;
  std::vector<std::unique_ptr<Kart>> rivals;
  // One driver per rival, in the same order as `rivals`.
  std::vector<AiDriver> drivers;
  std::vector<std::unique_ptr<KartView>> views;  // the humans first, then the rivals
  int pending = 0;
  std::function<void()> done;
};

// Only wires things together: the save, ghosts and settings are read from the store in start().
// Each null hook is replaced by the game's own do-nothing object, so the rest of the code calls
// hooks without testing for null.
Game::Game(GameDeps deps)
    : tasks_(deps.tasks),
      clock_(deps.clock),
      stage_(deps.stage),
      models_(deps.models),
      store_(deps.store),
      sceneRoot_(deps.sceneRoot),
      version_(std::move(deps.version)),
      gameId_(std::move(deps.gameId)),
      systemReducedMotion_(deps.systemReducedMotion),
      saver_(deps.store, deps.tasks),
      variantSaver_(deps.store, deps.tasks),
      settingsKeeper_(deps.store, deps.tasks),
      camera_(deps.view),
      ghosts_(deps.store, deps.tasks) {
  // A random source passed in is borrowed; without one the game owns a SystemRandom. Other code
  // uses random_ in both cases.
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
  ghostNet_ = deps.hooks.ghosts ? deps.hooks.ghosts : &defaultGhostNet_;
  // A player with a key sends each new best's ghost to the game server once it is stored.
  ghosts_.onKept([this](const std::string& circuit, const std::string& text) {
    if (ghostNet_->online()) ghostNet_->upload(circuit, text);
  });
  device_ = deps.hooks.device ? deps.hooks.device : &defaultDevice_;
  coarsePointer_ = deps.coarsePointer;
  // Must follow coarsePointer_, which configure() copies into each pilot's controls.
  seatPilots(seats());
  kartPaints_ = std::move(deps.kartPaints);
  rivalUseItem_ = [this](Kart& k) { useItem(k); };
  noItem_ = [](Kart&) {};
  lastFrameMs_ = clock_.monotonicMs();
  // A landed save that brought in records from the store (another copy of the game, or a store
  // that could not be read at start-up) shows them.
  saver_.onChange([this] {
    if (state_.phase == Phase::menu) screens_->showMainMenu();
  });
}

// The stage and the scene were handed in from outside, so what they hold of the karts is taken
// back here, while the karts and views still exist.
Game::~Game() {
  if (ItemField* field = stage_.items()) field->forgetKarts();
  removeKartNodes();
  dropGhost();
}

// A second call does nothing. The save has to be loaded before bootTask(), because the menu kart
// is built from the kart id in it.
void Game::start(int width, int height) {
  if (started_) return;
  started_ = true;
  save_ = GameSave::load(store_);
  ghosts_.load();
  variants_ = VariantSave::load(store_);
  sound_->setMuted(!save_.soundOn());
  settings_ = settingsKeeper_.load();
  applySettings();
  resize(width, height);
  if (debugEnabled(store_)) debug_ = std::make_unique<DebugHandle>(*this);
  meta_->init(metaInit());
  bootTask();
  ping_->usagePing(gameId_);
}

// Loads circuit 0, spawns the player's kart alone, then shows the menu before taking the splash
// away. The load result is ignored: without a track the kart is not placed, but the menu still
// comes up.
void Game::bootTask() {
  stage_.loadTrack(0, world::TrackVariant::normal, whileAlive([this](bool) {
                     spawnKarts(false, [this] {
                       if (player() && track()) humans_.front()->place(*track(), kMenuAlong, 0.0f);
                       followViews(0.0f);
                       showMenu();
                       screens_->removeSplash();
                       // The player may have started a race during these 1.9 seconds, hence the
                       // phase test inside.
                       tasks_.after(1900, whileAlive([this] {
                                      if (state_.phase == Phase::menu) meta_->autoDaily();
                                    }));
                     });
                   }));
}

MetaInit Game::metaInit() {
  MetaInit init;
  init.game = gameId_;
  init.title = gameId_;
  init.version = version_;
  init.slots = {{"kart", "Kart paint", "kart paint"}, {"trail", "Boost trails", "boost trail"}};
  init.apply =
      whileAlive([this](const std::string& slot, std::optional<LookPalette> look) { setLook(slot, std::move(look)); });
  init.onOpen = whileAlive([this] { pause(); });
  // Closing the panel redraws the menu but does not resume a race that opening it paused.
  init.onClose = whileAlive([this] {
    if (state_.phase == Phase::menu) showMenu();
  });
  return init;
}

// An empty `look` takes the slot's look off again; an unknown slot changes neither look.
void Game::setLook(const std::string& slot, std::optional<LookPalette> look) {
  if (slot == "kart") {
    kartLook_ = std::move(look);
  } else if (slot == "trail") {
    trailLook_ = std::move(look);
  }
  applyLooks();
}

void Game::applyLooks() {
  // The player's looks are the player's own: a party's karts race in their own paint.
  if (views_.empty() || party_) return;
  // installSpawn keeps the humans' views first, so the front view is the player's.
  KartView& player = *views_.front();
  player.paintLook(kartLook_);
  player.setTrail(trailLook_ ? std::optional<std::string>(KartView::trailColour(*trailLook_)) : std::nullopt);
}

void Game::removeKartNodes() {
  if (!sceneRoot_) return;
  for (const auto& v : views_) v->removeFrom(*sceneRoot_);
}

// These lists hold plain pointers into humans_ and rivals_, so they must be rebuilt whenever
// either changes, or they would point at destroyed karts. In all_ the humans come before the
// rivals.
void Game::rebuildLists() {
  all_.clear();
  allConst_.clear();
  rivalPtrs_.clear();
  humanPtrs_.clear();
  for (auto& h : humans_) {
    all_.push_back(h.get());
    humanPtrs_.push_back(h.get());
  }
  for (auto& r : rivals_) {
    all_.push_back(r.get());
    rivalPtrs_.push_back(r.get());
  }
  allConst_.assign(all_.begin(), all_.end());
}

// Builds a complete new set of karts beside the current one, which stays in play until
// installSpawn swaps them. `done` runs after the swap, and not at all if a newer request came
// first.
void Game::spawnKarts(bool withRivals, std::function<void()> done) {
  auto spawn = std::make_shared<Spawn>();
  spawn->gen = ++spawnGen_;
  spawn->done = std::move(done);

  const std::vector<PartySeat> seated = seats();
  for (std::size_t i = 0; i < seated.size(); ++i) {
    spawn->humans.push_back(
        std::make_unique<Kart>(seated[i].kartId, KartOptions{party_ ? seatName(i) : std::string(kPlayerName), false}));
    spawn->views.push_back(std::make_unique<KartView>(*spawn->humans.back(), *random_));
  }
  if (withRivals) {
    const int difficulty = party_ ? party_->difficulty : save_.difficulty();
    const double base = kDifficulties[static_cast<std::size_t>(difficulty)].skill;
    int t = 0;
    for (const KartEntry& entry : kKartTable) {
      // A kart that a human drives is left out of the rivals.
      if (std::any_of(seated.begin(), seated.end(), [&](const PartySeat& s) { return s.kartId == entry.id; })) continue;
      spawn->rivals.push_back(
          std::make_unique<Kart>(std::string(entry.id), KartOptions{std::string(entry.name), true}));
      spawn->views.push_back(std::make_unique<KartView>(*spawn->rivals.back(), *random_));
      // Skill rises by 2.5% of the base per rival: the first gets 0.96 of it, the fifth 0.96 + 0.1
      // = 1.06. As t counts only the rivals created, skipped karts leave no gap.
      spawn->drivers.emplace_back(base * (0.96 + 0.025 * t), t + 1);
      ++t;
    }
  }

  for (auto& v : spawn->views) {
    if (auto own = kartPaints_.find(v->kart().id); own != kartPaints_.end()) v->setOwnPaint(own->second);
  }

  // Every kart loads its model; the last one to arrive installs the whole set, unless a newer
  // request has been made meanwhile, in which case this set is dropped unseen.
  spawn->pending = static_cast<int>(spawn->views.size());
  for (auto& v : spawn->views) {
    v->load(models_, whileAlive([this, spawn](bool) {
              if (--spawn->pending > 0 || spawn->gen != spawnGen_) return;
              installSpawn(*spawn);
              if (spawn->done) spawn->done();
            }));
  }
}

void Game::installSpawn(Spawn& spawn) {
  // The item field and the scene let go of the old karts before the assignments below destroy
  // them.
  if (ItemField* field = stage_.items()) field->forgetKarts();
  removeKartNodes();
  // The old views go before the karts they follow.
  views_ = std::move(spawn.views);
  humans_ = std::move(spawn.humans);
  rivals_ = std::move(spawn.rivals);
  drivers_ = std::move(spawn.drivers);
  rebuildLists();
  if (sceneRoot_) {
    // Only the human karts leave smoke in the scene.
    for (std::size_t i = 0; i < views_.size(); ++i) views_[i]->addTo(*sceneRoot_, i < humans_.size());
  }
  // The new views have not been given the player's looks yet.
  applyLooks();
}

// Needs a loaded track; beginRace checks for one before calling.
void Game::placeGrid() {
  const world::Track& t = *track();
  // The rivals start in front, the humans behind them with the first human last.
  std::vector<Kart*> order = rivalPtrs_;
  order.insert(order.end(), humanPtrs_.rbegin(), humanPtrs_.rend());
  for (std::size_t k = 0; k < order.size(); ++k) {
    Kart& kt = *order[k];
    const std::size_t row = k / 2;  // two karts a row
    // Places 0 and 1 stand at -10, places 2 and 3 at -17. With five rivals and two humans the
    // first human has place 6, so row 3 and -31.
    const float along = -10.0f - 7.0f * static_cast<float>(row);
    const float lateral = (k % 2 == 0 ? 0.4f : -0.4f) * t.hw;
    kt.place(t, along, lateral);
    kt.resetForRace();
  }
  followViews(0.0f);
}

// Takes effect at the next startRace, startTrial or single party race; the loaded circuit stays as
// it is.
void Game::chooseVariant(world::TrackVariant variant) {
  variants_.variant = world::variantSlug(variant);
  variantSaver_.save(variants_);
}

// startCup copies this into the cup, so changing it during a cup does not affect the remaining
// rounds.
void Game::setMirrorCup(bool on) {
  variants_.mirrorCup = on;
  variantSaver_.save(variants_);
}

void Game::startRace(int trackIndex) { beginRace(Mode::race, trackIndex, variants_.chosen()); }

void Game::startTrial(int trackIndex) { beginRace(Mode::trial, trackIndex, variants_.chosen()); }

namespace {
world::TrackVariant cupVariant(const CupState& cup) {
  return cup.mirror ? world::TrackVariant::mirror : world::TrackVariant::normal;
}
}  // namespace

// A cup may begin at any valid round, with no points yet; a round out of range is ignored.
void Game::startCup(int round) {
  const int races = static_cast<int>(world::trackDefs().size());
  if (round < 0 || round >= races) return;
  state_.gp = CupState{round, variants_.mirrorCupOn(), {}};
  beginRace(Mode::gp, round, cupVariant(*state_.gp));
}

// Ignored without a cup or after its last round: with four circuits, round 3 has no successor. The
// points carry over, since beginRace clears the cup only for other modes.
void Game::nextCupRace() {
  if (!state_.gp || state_.gp->round + 1 >= static_cast<int>(world::trackDefs().size())) return;
  state_.gp->round += 1;
  beginRace(Mode::gp, state_.gp->round, cupVariant(*state_.gp));
}

// Cup mode is refused because it needs the cup state that startCup creates.
void Game::chooseMode(Mode mode) {
  if (mode != Mode::gp) state_.mode = mode;
}

// A cup race repeats its round. Once endCup has cleared the cup, the mode may still be gp; that
// becomes a single race. Outside a cup the loaded variant is used again, not the one now chosen in
// the menu.
void Game::raceAgain() {
  if (state_.mode == Mode::gp && state_.gp) {
    beginRace(Mode::gp, state_.gp->round, cupVariant(*state_.gp));
  } else {
    beginRace(state_.mode == Mode::gp ? Mode::race : state_.mode, loadedTrack(), stage_.loadedVariant());
  }
}

// The standings are taken before the cup is cleared. Only a solo player in first place gets the
// cup counted and the 10 points; without a cup the list is empty.
std::vector<CupEntry> Game::endCup() {
  if (!state_.gp) return {};
  std::vector<CupEntry> entries = cupStandings(state_.gp->points);
  if (!party_ && !entries.empty() && entries.front().player) {
    save_.cups = save_.cups.value_or(0) + 1;
    writeSave();
    meta_->points(10);
  }
  state_.gp.reset();
  return entries;
}

int Game::loadedTrack() const {
  const int index = stage_.loadedIndex();
  return index >= 0 ? index : 0;
}

void Game::beginRace(Mode mode, int trackIndex, world::TrackVariant variant) {
  if (mode != Mode::gp) state_.gp.reset();
  state_.mode = mode;
  // Both callbacks below compare this number, so another start or a return to the menu during
  // loading cancels this one.
  const int gen = ++raceGen_;
  dropGhost();
  recorder_.stop();
  screens_->showLoading();
  stage_.loadTrack(trackIndex, variant, whileAlive([this, gen, trackIndex, variant](bool) {
                     if (gen != raceGen_) return;
                     // A prop that failed to load still leaves a complete circuit; only a missing one stops here.
                     if (!track() || stage_.loadedIndex() != trackIndex || stage_.loadedVariant() != variant) {
                       showMenu();
                       return;
                     }
                     const bool trial = state_.mode == Mode::trial;
                     // A trial has no rivals, a party has them if it asked for them, and a solo
                     // race or cup always does.
                     spawnKarts(!trial && (!party_ || party_->rivals), [this, gen, trial] {
                       // Checked again because the models may have taken long enough for the
                       // player to leave.
                       if (gen != raceGen_ || !player() || !track()) return;
                       placeGrid();
                       GameState& s = state_;
                       s.phase = Phase::count;
                       s.countT = kCountdown;
                       s.raceT = 0.0;
                       s.lapStartT = 0.0;
                       s.lapTimes.clear();
                       s.lapsCounted = 0;
                       if (ItemField* field = stage_.items()) field->inPlay = !trial;
                       showItems();
                       screens_->hideOverlay();
                       RaceHudLayout layout;
                       layout.touchPad = coarsePointer_;
                       layout.itemButton = !trial;
                       layout.position = !trial;
                       hud_->showRaceHud(layout);
                       if (trial) {
                         // Starts once the kart stands on the grid with its race state reset. A
                         // look that is not worn is recorded as an empty string.
                         recorder_.begin(*humans_.front(), kartLook_ ? kartLook_->base : std::string(),
                                         trailLook_ ? trailLook_->accent : std::string());
                         // Comes after the phase is set, since raceAgainst turns a ghost away
                         // unless the state counts as racing.
                         loadOpponent(gen);
                       }
                     });
                   }));
}

void Game::showMenu() {
  ++raceGen_;  // a race start still loading is dropped
  state_.phase = Phase::menu;
  state_.gp.reset();
  // Has to be read before endParty() clears party_.
  const bool wasParty = party_.has_value();
  endParty();
  dropGhost();
  recorder_.stop();
  hud_->hideRaceHud();
  screens_->showMainMenu();
  // Back from a race: the player's kart alone on its spot, as at start, not among the rivals
  // where the race left them (one may stand right inside it).
  if (!rivals_.empty() || wasParty) respawnMenuKart();
}

// An unknown id is ignored. showMenu may already ask for a respawn after a race; the second
// request then replaces the first through spawnGen_.
void Game::chooseKart(const std::string& kartId) {
  if (kartIndex(kartId) < 0) return;
  save_.kart = kartId;
  writeSave();
  showMenu();
  respawnMenuKart();
}

// The new skill applies from the next spawn with rivals.
void Game::chooseDifficulty(int index) {
  if (index < 0 || index >= static_cast<int>(kDifficulties.size())) return;
  save_.diff = index;
  writeSave();
  showMenu();
}

void Game::setSoundOn(bool on) {
  save_.sound = on;
  sound_->setMuted(!on);
  writeSave();
  showMenu();
}

void Game::writeSave() { saver_.save(save_); }

// The karts on screen stay until the new one's model has arrived, and only then is it put on the
// menu spot.
void Game::respawnMenuKart() {
  spawnKarts(false, [this] {
    if (player() && track()) humans_.front()->place(*track(), kMenuAlong, 0.0f);
    followViews(0.0f);
  });
}

// Clamped first, so the values in effect and the values saved are the same.
void Game::changeSettings(const GameSettings& settings) {
  settings_ = settings.clamped();
  applySettings();
  settingsKeeper_.save(settings_);
}

// Goes through changeSettings so that a view switched during a race is saved as well.
void Game::setCameraView(CameraView view) {
  GameSettings s = settings_;
  s.camera = view;
  changeSettings(s);
}

// Pushes settings_ to everything that keeps its own copy, so it must run after each change.
// Volumes are stored as percentages: 80 becomes 0.8.
void Game::applySettings() {
  camera_.cameraView = settings_.camera;
  for (Pilot& pilot : pilots_) configure(pilot);
  camera_.fixQuality(settings_.fixedQuality());
  camera_.calm = settings_.reducedMotion(systemReducedMotion_);
  sound_->setVolumes(settings_.masterVolume / 100.0, settings_.musicVolume / 100.0, settings_.effectsVolume / 100.0);
  device_->applySettings(settings_);
}

}  // namespace race
