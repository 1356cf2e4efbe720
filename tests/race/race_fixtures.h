// Stand-ins for the world and the presentation layers, so tests drive the real Game headless:
// a model source that hands out small kart trees with the real node names, a circuit stage that
// builds the real Track, ItemField and its view, and sound and HUD stand-ins that record what they were
// asked to do.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/store/memory_store.h"
#include "race/circuit_stage.h"
#include "race/game.h"
#include "race/game_hooks.h"
#include "race/items_on_track.h"
#include "race/random_source.h"
#include "world/model_source.h"
#include "world/track.h"

namespace race::testing {

// The built tracks, made once per test program (building the surfaces takes a moment).
const world::Track& circuit(int index, world::TrackVariant variant = world::TrackVariant::normal);

// Moves a kart to a distance along the lap (laps included), as if it had driven there.
void teleport(const world::Track& t, Kart& k, float along);

// A kart model as the cache would hand it out: body mesh named after the id, wheels, driver.
gfx::NodePtr kartModel(const std::string& id);

class FakeModels final : public world::ModelSource {
 public:
  explicit FakeModels(platform::TaskQueue& tasks) : tasks_(tasks) {}
  void copy(const std::string& name, CopyDone done) override;

  std::set<std::string> failing;
  int requests = 0;

 private:
  platform::TaskQueue& tasks_;
};

class FakeStage final : public CircuitStage {
 public:
  FakeStage(platform::TaskQueue& tasks, RandomSource& random) : tasks_(tasks), random_(random) {}
  void loadTrack(int index, world::TrackVariant variant, std::function<void(bool ok)> done) override;
  int loadedIndex() const override { return index_; }
  world::TrackVariant loadedVariant() const override { return variant_; }
  const world::Track* track() const override { return index_ >= 0 ? &circuit(index_, variant_) : nullptr; }
  ItemField* items() const override { return items_ ? &items_->field : nullptr; }
  ItemFieldView* itemView() const override { return items_ ? &items_->view : nullptr; }

  int builds = 0;

 private:
  platform::TaskQueue& tasks_;
  RandomSource& random_;
  int index_ = -1;
  world::TrackVariant variant_ = world::TrackVariant::normal;
  std::unique_ptr<ItemsOnTrack> items_;
};

class RecordingSound final : public GameSound {
 public:
  void beep(double hz) override { log.push_back("beep " + std::to_string(static_cast<int>(hz))); }
  void boost() override { log.push_back("boost"); }
  void thud() override { log.push_back("thud"); }
  void skid() override { log.push_back("skid"); }
  void unlock() override { ++unlocks; }
  void update(double load, bool drifting, bool offroad, bool active) override {
    lastLoad = load, lastDrifting = drifting, lastOffroad = offroad, lastActive = active;
    ++updates;
  }
  void setVolumes(double master, double music, double effects) override { volumes = {master, music, effects}; }
  int count(const std::string& entry) const;

  std::array<double, 3> volumes{1.0, 1.0, 1.0};  // master, music, effects
  std::vector<std::string> log;
  int unlocks = 0;
  int updates = 0;
  double lastLoad = 0;
  bool lastDrifting = false, lastOffroad = false, lastActive = false;
};

class RecordingHud final : public GameHud {
 public:
  void showRaceHud(const RaceHudLayout& l) override { layout = l, shown = true; }
  void hideRaceHud() override { shown = false; }
  void refreshHud() override { ++refreshes; }
  void showCount(const std::string& text) override {
    GameHud::showCount(text);
    counts.push_back(text);
  }
  void raceToast(const std::string& text) override {
    GameHud::raceToast(text);
    toasts.push_back(text);
  }
  void setSpeedLines(bool on) override { speedLines = on; }
  void ghostGap(double seconds) override { gaps.push_back(seconds); }

  RaceHudLayout layout;
  bool shown = false;
  int refreshes = 0;
  bool speedLines = false;
  std::vector<std::string> counts;
  std::vector<std::string> toasts;
  std::vector<double> gaps;
};

// The result cards and the meta panel as far as the game reaches them: what was finished and
// which season points were handed out.
class RecordingResults final : public GameResults {
 public:
  void finishRace(const Game&, const RaceFinish& finish) override { finishes.push_back(finish); }
  std::vector<RaceFinish> finishes;
};

class RecordingMeta final : public GameMeta {
 public:
  void points(int n) override { awarded.push_back(n); }
  std::vector<int> awarded;
};

class RecordingScreens final : public GameScreens {
 public:
  void showLoading() override { log.push_back("loading"); }
  void showMainMenu() override { log.push_back("menu"); }
  void showPause() override { log.push_back("pause"); }
  void hideOverlay() override { log.push_back("hide"); }
  void removeSplash() override { log.push_back("splash"); }
  std::vector<std::string> log;
};

// The game server's ghosts as a map: offline until `online` is set; what is uploaded is kept
// under the player's own code.
class FakeGhostNet final : public GameGhosts {
 public:
  bool online() override { return isOnline; }
  std::string myCode() override { return isOnline ? "RIDE-MYOWN-CODE0" : ""; }
  void upload(const std::string& circuit, const std::string& text) override { uploads.emplace_back(circuit, text); }
  void fetch(const std::string& code, const std::string& circuit, Fetched done) override {
    fetches.push_back(code + "/" + circuit);
    const auto it = server.find(code + "/" + circuit);
    done(it == server.end() ? std::nullopt : std::optional<std::string>(it->second));
  }

  bool isOnline = false;
  std::map<std::string, std::string> server;  // "<canonical code>/<circuit>" to ghost text
  std::vector<std::pair<std::string, std::string>> uploads;
  std::vector<std::string> fetches;
};

// A whole game on fake layers with a pinned random source and a manual clock.
class GameRig {
 public:
  explicit GameRig(bool debug = true, std::uint64_t seed = 7);

  // The program closed and started again on the same store.
  void restart();
  // Runs queued continuations (loads) until nothing is left.
  void settle() { tasks.runUntilIdle(); }
  // One displayed frame `ms` after the previous one, then the timers that came due.
  void frame(double ms = 1000.0 / 60.0);
  void frames(int n, double ms = 1000.0 / 60.0);
  // Starts a race and runs the loads; the phase is `count` afterwards.
  void startRace(int track, Mode mode = Mode::race, int laps = 3,
                 std::optional<world::TrackVariant> variant = std::nullopt);
  // Runs frames until the countdown is over.
  void runCountdown();

  platform::ManualClock clock;
  platform::TaskQueue tasks{clock};
  SeededRandom random;
  FakeModels models{tasks};
  FakeStage stage{tasks, random};
  gfx::Scene scene;
  gfx::Camera cameraNode;
  world::RenderSettings render;
  RecordingSound sound;
  RecordingHud hud;
  RecordingScreens screens;
  RecordingResults results;
  RecordingMeta meta;
  FakeGhostNet ghostNet;
  platform::MemoryStore store;
  bool systemReducedMotion = false;  // what the system asks, read on the next restart
  std::unique_ptr<Game> game;

 private:
  void boot();
};

}  // namespace race::testing
