// The game object: boots the game, owns the player's kart and the rivals with their drivers,
// runs the phase machine (menu, count, race, done, paused), advances the world once per frame,
// counts laps, decides finishing order, pushes touching karts apart and answers item events.
//
// Everything runs on the interface thread. The host calls `start` once, then `frame` every
// displayed frame, and passes keys, touch-pad presses, resizes and visibility changes through
// the entry points below. The other layers are reached only through GameHooks; loads go through
// the CircuitStage and the model source and finish later through the task queue.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "race/ai_driver.h"
#include "race/camera_rig.h"
#include "race/circuit_stage.h"
#include "race/control_input.h"
#include "race/game_hooks.h"
#include "race/game_save.h"
#include "race/item_field.h"
#include "race/kart.h"
#include "race/player_controls.h"
#include "race/random_source.h"
#include "world/model_source.h"

namespace platform {
class KeyValueStore;
}

namespace race {

enum class Phase { menu, count, race, done, paused };
enum class Mode { race, trial, gp };

const char* phaseName(Phase phase);
const char* modeName(Mode mode);
std::optional<Mode> modeFromName(std::string_view name);

// The running cup: the race being run and points by kart name in first-added order.
struct CupState {
  int round = 0;
  std::vector<std::pair<std::string, int>> points;
};

class DebugHandle;

// What a game is built with. References must outlive the game.
struct GameDeps {
  platform::TaskQueue& tasks;
  const platform::Clock& clock;
  CircuitStage& stage;
  world::ModelSource& models;
  platform::KeyValueStore* store = nullptr;
  gfx::Node* sceneRoot = nullptr;  // where kart nodes go
  ViewObjects view;
  GameHooks hooks;
  RandomSource* random = nullptr;  // null: an unseeded system source
  bool coarsePointer = false;
};

class Game {
 public:
  static constexpr double kMaxStep = 0.05;
  static constexpr double kCountdown = 3.4;
  static constexpr double kHudInterval = 0.08;
  static constexpr float kContactDistance = 2.1f;

  explicit Game(GameDeps deps);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Start-up: save, controls, sound, resize, debug hook, meta panel, boot task, usage ping.
  void start(int width, int height);

  // Host entry points.
  void frame(double nowMs);
  void keyDown(const std::string& name, bool repeat = false);
  void keyUp(const std::string& name);
  void padButton(const std::string& button, bool down);
  void itemButton();
  void pauseButton();
  void resize(int width, int height);
  void onVisibility(bool visible);

  // Race flow.
  void startRace(int trackIndex);
  void showMenu();
  void togglePause();
  void useItem(Kart& kart);
  std::vector<Kart*> standings() const;
  void raceStep(double dt, FrameEvents& events);
  void spawnKarts(bool withRivals, std::function<void()> done = {});
  void placeGrid();
  void respawnMenuKart();
  void resolveContacts();
  void onItemEvent(ItemEvent kind, Kart& kart);
  void applyLooks();
  void setLook(const std::string& slot, std::optional<LookPalette> look);

  // All karts in list order: player first, then the rivals in spawn order.
  const std::vector<Kart*>& karts() const { return all_; }
  const world::Track* track() const { return stage_.track(); }
  ItemField* items() const { return stage_.items(); }
  DebugHandle* debug() const { return debug_.get(); }
  MetaInit metaInit();

  Phase phase = Phase::menu;
  Mode mode = Mode::race;
  std::optional<CupState> gp;
  double countT = 0.0;
  double raceT = 0.0;
  double lapStartT = 0.0;
  std::vector<double> lapTimes;
  int lapsCounted = 0;
  int raceLaps = 3;
  std::unique_ptr<Kart> kart;
  std::vector<std::unique_ptr<Kart>> rivals;
  std::vector<AiDriver> drivers;
  AiDriver autopilot{0.9, 9};
  bool autoDrive = false;
  InputOverride override;
  double fps = 60.0;
  double hudTimer = 0.0;
  GameSave save;
  PlayerControls controls;
  CameraRig camera;

  GameSound& sound() { return *sound_; }
  GameHud& hud() { return *hud_; }
  GameScreens& screens() { return *screens_; }
  GameMeta& meta() { return *meta_; }
  platform::TaskQueue& tasks() { return tasks_; }
  RandomSource& random() { return *random_; }

 private:
  struct Spawn;

  void countdownStep(double dt);
  void countLaps();
  void showCountText(const std::string& text);
  void installSpawn(Spawn& spawn);
  void removeKartNodes();
  void rebuildLists();
  void bootTask();

  // Wraps a callback that may run after the game is gone (loads, timers, the meta panel's
  // callbacks) so that it then does nothing.
  template <typename F>
  auto whileAlive(F fn) {
    return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)](auto&&... args) {
      if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
    };
  }

  platform::TaskQueue& tasks_;
  const platform::Clock& clock_;
  CircuitStage& stage_;
  world::ModelSource& models_;
  platform::KeyValueStore* store_;
  gfx::Node* sceneRoot_;

  std::unique_ptr<RandomSource> ownRandom_;
  RandomSource* random_;
  GameScreens defaultScreens_;
  GameHud defaultHud_;
  GameSound defaultSound_;
  GameResults defaultResults_;
  GameMeta defaultMeta_;
  GamePing defaultPing_;
  GameScreens* screens_;
  GameHud* hud_;
  GameSound* sound_;
  GameResults* results_;
  GameMeta* meta_;
  GamePing* ping_;

  std::unique_ptr<DebugHandle> debug_;
  std::vector<Kart*> all_;
  std::vector<Kart*> rivalPtrs_;
  AiDriver::UseItem rivalUseItem_;
  AiDriver::UseItem noItem_;
  std::optional<LookPalette> kartLook_;
  std::optional<LookPalette> trailLook_;
  double lastFrameMs_ = 0.0;
  int spawnGen_ = 0;
  int raceGen_ = 0;
  bool started_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace race
