// The game object: boots the game, owns the human karts (one alone, up to four in a party on
// one screen) and the rivals with their drivers,
// runs the phase machine (menu, count, race, done, paused), advances the world once per frame,
// counts laps, decides finishing order, pushes touching karts apart and answers item events.
//
// Everything runs on the interface thread. The host calls `start` once, then `frame` every
// displayed frame, and passes keys, touch-pad presses, resizes and visibility changes through
// the entry points below. The screens, the meta panel, the debug console and the tests change
// the game only through its commands and read it through `state()` and the const accessors;
// the game reaches the other layers only through GameHooks. Loads go through the CircuitStage
// and the model source and finish later through the task queue.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "race/ai_driver.h"
#include "race/camera_rig.h"
#include "race/circuit_stage.h"
#include "race/control_input.h"
#include "race/game_device.h"
#include "race/game_hooks.h"
#include "race/game_save.h"
#include "race/game_settings.h"
#include "race/game_state.h"
#include "race/ghost.h"
#include "race/ghost_recorder.h"
#include "race/ghost_store.h"
#include "race/ghost_view.h"
#include "race/item_field.h"
#include "race/item_field_view.h"
#include "race/kart.h"
#include "race/kart_view.h"
#include "race/party.h"
#include "race/player_controls.h"
#include "race/race_records.h"
#include "race/random_source.h"
#include "race/save_keeper.h"
#include "race/settings_keeper.h"
#include "world/model_source.h"

namespace platform {
class KeyValueStore;
}

namespace race {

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
  std::string version = {};  // the program's version, as the meta panel shows it
  std::string gameId = {};   // the game's id, which the player layer and the usage ping go by
  // Each built-in kart's own paint by kart id, which a kart paint look repaints (KartView).
  std::map<std::string, LookPalette> kartPaints = {};
  bool systemReducedMotion = false;  // the system asks for fewer animations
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
  // A game controller's button ("a", "start", ...) and axis ("leftx", "lt", ...) in a race, from
  // the controller with that id; a game alone hears every controller.
  void padControl(const std::string& control, bool down, int pad = -1);
  void padAxis(const std::string& axis, float value, int pad = -1);
  // A controller came or went. A party racer's controller going mid-race pauses the race and
  // names the player in `state().reconnect`; the next controller plugged in takes that seat.
  void padPlugged(int pad);
  void padUnplugged(int pad);
  void itemButton();
  void pauseButton();
  void resize(int width, int height);
  void onVisibility(bool visible);
  // Losing the window's focus lets go of every control and pauses a race or countdown.
  void onFocus(bool focused);

  // Commands of the screens and the meta panel.
  // The mode the next race runs in: "Race" and "Time Trial" choose it before the track. It
  // stays until the next choice, so "Race again" keeps it. A cup is chosen with startCup.
  void chooseMode(Mode mode);
  // The way round the single races and time trials are driven (the track card's switch), and
  // whether the cup is raced mirrored; both remembered in the VariantSave.
  void chooseVariant(world::TrackVariant variant);
  void setMirrorCup(bool on);
  void startRace(int trackIndex);   // a single race against the rivals, the chosen way round
  void startTrial(int trackIndex);  // alone, no items, the chosen way round
  void startCup(int round = 0);     // a new cup from its first race (or `round`, for debugging)
  // A party's single race or cup (a time trial stays a game alone) on the track, or the cup
  // from that round. A party race counts for nobody's records, wins, cups or season points and
  // writes nothing; the party lasts until the menu is shown again.
  void startParty(const Party& party, Mode mode, int trackIndex = 0);
  const std::optional<Party>& party() const { return party_; }
  // A built-in kart's own paint, as its model is painted; null for a kart without one.
  const LookPalette* kartPaint(const std::string& kartId) const;
  void nextCupRace();  // the cup's next round; nothing after the last one
  void raceAgain();    // the loaded track in the same mode; a cup keeps its points
  // Ends the cup: counts a won cup, hands out its points and returns its standings, highest
  // first. Without a cup, nothing happens and the list is empty.
  std::vector<CupEntry> endCup();
  void showMenu();  // back to the menu; a cup is dropped
  void pause();     // a race or countdown under way pauses
  void resume();    // a paused race goes on
  void togglePause();
  void chooseKart(const std::string& kartId);
  void chooseDifficulty(int index);
  void setSoundOn(bool on);
  // The player's settings, each brought into its range, put into effect at once and saved.
  void changeSettings(const GameSettings& settings);
  // The race camera's view, kept in the settings; the camera key switches it in a race.
  void setCameraView(CameraView view);
  CameraView cameraView() const { return camera_.cameraView; }
  void setLook(const std::string& slot, std::optional<LookPalette> look);
  // Whom the next time trials run against; remembered.
  void chooseOpponent(Opponent opponent);
  // Races the friend with that ghost code from now on; false (nothing changes) for text that is
  // no ghost code.
  bool chooseFriend(const std::string& typedCode);
  GameGhosts& ghostNet() const { return *ghostNet_; }
  MetaInit metaInit();

  // Read-only state.
  const GameState& state() const { return state_; }
  const GameSave& save() const { return save_; }
  const VariantSave& variantSave() const { return variants_; }
  const GameSettings& settings() const { return settings_; }
  // The first human kart: the player's alone, P1's in a party.
  const Kart* player() const { return humans_.empty() ? nullptr : humans_.front().get(); }
  // All karts in list order: the humans in seat order, then the rivals in spawn order.
  const std::vector<const Kart*>& karts() const { return allConst_; }
  std::span<const Kart* const> humans() const;
  std::span<const Kart* const> rivals() const;
  std::vector<const Kart*> standings() const;
  const KartView* view(const Kart& kart) const;
  const world::Track* track() const { return stage_.track(); }
  const ItemField* items() const { return stage_.items(); }
  const CameraRig& camera() const { return camera_; }
  const PlayerControls& controls(std::size_t seat = 0) const { return pilots_.at(seat).controls; }
  DebugHandle* debug() const { return debug_.get(); }
  // The storage id of the loaded circuit (ghosts, time-trial records); empty before a load.
  std::string circuitId() const;
  const TrialRecord& trialRecord() const { return ghosts_.record(); }
  // The ghost the running time trial is raced against, and what shows it; null without one.
  const Ghost* opponentGhost() const { return opponent_.get(); }
  const GhostView* ghostView() const { return ghostView_.get(); }
  // What the HUD calls that ghost ("BEST", "GOLD", a friend's code).
  const std::string& opponentLabel() const { return opponentLabel_; }
  const GhostRecorder& recorder() const { return recorder_; }

  GameSound& sound() { return *sound_; }
  GameMeta& meta() { return *meta_; }

 private:
  friend class DebugHandle;
  struct Spawn;

  void beginRace(Mode mode, int trackIndex, world::TrackVariant variant);
  void raceStep(double dt, FrameEvents& events);
  void countdownStep(double dt);
  void countLaps();
  void finishRace();
  void useItem(Kart& kart);
  void resolveContacts();
  void onItemEvent(ItemEvent kind, Kart& kart, const Kart* by = nullptr);
  void spawnKarts(bool withRivals, std::function<void()> done = {});
  struct Pilot;
  // The seats of the party, or the one seat of a game alone in the player's chosen kart.
  std::vector<PartySeat> seats() const;
  // Gives each seat a pilot; pilots of seats that stay as they were keep what they hold.
  void seatPilots(const std::vector<PartySeat>& seats);
  void configure(Pilot& pilot) const;
  void endParty();
  void seatItem(std::size_t seat);
  void carryOut(KeyAction action, std::size_t seat, bool& paused);
  bool allHumansFinished() const;
  const Kart& attention() const;
  void placeGrid();
  void respawnMenuKart();
  void applyLooks();
  void followViews(float dt);
  // The item field's view catches up with the field.
  void showItems();
  void fadeKartsInTheWay();
  void keepCameraOutOfBoxes();
  void keepCameraOutOfProps();
  void showCountText(const std::string& text);
  void installSpawn(Spawn& spawn);
  void removeKartNodes();
  void rebuildLists();
  void bootTask();
  void writeSave();
  void applySettings();
  ControlInput humanInput(std::size_t seat, const world::Track& track, float dt);
  int loadedTrack() const;
  void loadOpponent(int gen);
  void raceAgainst(std::shared_ptr<const Ghost> ghost, int gen, std::string label);
  void dropGhost();
  void recordTrial(RaceFinish& finish);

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
  std::string version_;
  std::string gameId_;
  bool systemReducedMotion_;

  GameState state_;
  GameSave save_;
  SaveKeeper saver_;  // writes save_ without holding up a frame
  VariantSave variants_;
  VariantKeeper variantSaver_;
  GameSettings settings_;
  SettingsKeeper settingsKeeper_;
  // One per seat: the device it hears, its controls and the autopilot that drives its kart
  // once it has finished (or when the debug console asks).
  struct Pilot {
    PartySeat seat;
    PlayerControls controls;
    AiDriver autopilot{0.9, 9};
    bool unplugged = false;
  };
  std::vector<Pilot> pilots_;
  std::optional<Party> party_;
  bool coarsePointer_ = false;
  CameraRig camera_;
  InputOverride override_;  // P1's
  double hudTimer_ = 0.0;
  std::vector<std::unique_ptr<Kart>> humans_;  // in seat order
  std::vector<std::unique_ptr<Kart>> rivals_;
  std::vector<AiDriver> drivers_;
  std::vector<std::unique_ptr<KartView>> views_;  // one per kart, in list order
  GhostStore ghosts_;
  GhostRecorder recorder_;
  std::shared_ptr<const Ghost> opponent_;
  std::shared_ptr<GhostView> ghostView_;
  std::string opponentLabel_;

  std::unique_ptr<RandomSource> ownRandom_;
  RandomSource* random_;
  GameScreens defaultScreens_;
  GameHud defaultHud_;
  GameSound defaultSound_;
  GameResults defaultResults_;
  GameMeta defaultMeta_;
  GamePing defaultPing_;
  GameGhosts defaultGhostNet_;
  GameGhosts* ghostNet_;
  GameDevice defaultDevice_;
  GameScreens* screens_;
  GameHud* hud_;
  GameSound* sound_;
  GameResults* results_;
  GameMeta* meta_;
  GamePing* ping_;
  GameDevice* device_;

  std::unique_ptr<DebugHandle> debug_;
  std::vector<Kart*> all_;
  std::vector<Kart*> humanPtrs_;
  std::vector<const Kart*> allConst_;
  std::vector<Kart*> rivalPtrs_;
  AiDriver::UseItem rivalUseItem_;
  AiDriver::UseItem noItem_;
  std::optional<LookPalette> kartLook_;
  std::optional<LookPalette> trailLook_;
  std::map<std::string, LookPalette> kartPaints_;
  std::vector<glm::vec3> cameraObstacles_;  // reused every frame
  double lastFrameMs_ = 0.0;
  int spawnGen_ = 0;
  int raceGen_ = 0;
  bool started_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace race
