// The other layers as the game sees them: screens, HUD, sound, results, the meta panel and the
// usage ping. Each interface has do-nothing defaults, so the game boots into the menu with only
// what exists; the layers that draw, play or record fill them in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace race {

class Game;
class GameDevice;

class GameScreens {
 public:
  virtual ~GameScreens() = default;
  virtual void showLoading() {}
  virtual void showMainMenu() {}
  virtual void showPause() {}  // the pause card over a dimmed view
  virtual void hideOverlay() {}
  virtual void removeSplash() {}
};

// Which race controls the HUD shows.
struct RaceHudLayout {
  bool touchPad = false;
  bool pauseButton = true;
  bool itemButton = true;
  bool position = true;
};

class GameHud {
 public:
  virtual ~GameHud() = default;
  virtual void showRaceHud(const RaceHudLayout& layout) { (void)layout; }
  virtual void hideRaceHud() {}
  virtual void refreshHud() {}
  // The count element: large digits, "GO!", and the race messages written over it.
  virtual void showCount(const std::string& text) { countText_ = text; }
  virtual void hideCount() { countText_.clear(); }
  virtual std::string countText() const { return countText_; }
  virtual void raceToast(const std::string& text) { countText_ = text; }
  virtual void setSpeedLines(bool on) { (void)on; }
  // At a lap line in a race against a ghost: the player's time there minus the ghost's
  // (negative when ahead).
  virtual void ghostGap(double seconds) { (void)seconds; }

 private:
  std::string countText_;
};

class GameSound {
 public:
  virtual ~GameSound() = default;
  virtual void unlock() {}
  virtual void setMuted(bool muted) { muted_ = muted; }
  virtual bool muted() const { return muted_; }
  virtual void beep(double hz) { (void)hz; }
  virtual void boost() {}
  virtual void thud() {}
  virtual void skid() {}
  virtual void update(double load, bool drifting, bool offroad, bool active) {
    (void)load, (void)drifting, (void)offroad, (void)active;
  }
  // The volume sliders, each 0 to 1: everything, the music, the engine and effects.
  virtual void setVolumes(double master, double music, double effects) { (void)master, (void)music, (void)effects; }

 private:
  bool muted_ = false;
};

struct RaceFinish;

// The results cards. The game has already ended the race (phase `done`) and written the
// records, counters and points of `finish` when it calls this.
class GameResults {
 public:
  virtual ~GameResults() = default;
  virtual void finishRace(const Game& game, const RaceFinish& finish) { (void)game, (void)finish; }
};

// Palette colours of an equipped look, as "#rrggbb" text.
struct LookPalette {
  std::string base, deep, light, accent, glow;
};

struct LookSlot {
  std::string id, name, one;
};

// The record the game starts the meta panel with.
struct MetaInit {
  std::string game;
  std::string title;
  std::string version;
  std::vector<LookSlot> slots;
  std::function<void(const std::string& slot, std::optional<LookPalette> look)> apply;
  std::function<void()> onOpen;
  std::function<void()> onClose;
};

class GameMeta {
 public:
  virtual ~GameMeta() = default;
  // NOLINTNEXTLINE(performance-unnecessary-value-param): a player layer keeps what it is given
  virtual void init(MetaInit init) { (void)init; }
  virtual void points(int n) { (void)n; }
  virtual void autoDaily() {}
};

// Ghosts that travel with the player key: a player with a key sends the ghost of each new best
// to the game server, and races friends' ghosts fetched by their ghost code. Without a key (or
// without this hook) nothing is sent and no friend's ghost is found.
class GameGhosts {
 public:
  using Fetched = std::function<void(std::optional<std::string> ghostText)>;
  virtual ~GameGhosts() = default;
  // The player has a key, so ghosts travel.
  virtual bool online() { return false; }
  // The player's own ghost code as friends type it, or empty without a key.
  virtual std::string myCode() { return {}; }
  virtual void upload(const std::string& circuit, const std::string& ghostText) { (void)circuit, (void)ghostText; }
  // `done` runs later on the interface thread, with the stored text or nothing.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): an exchange keeps `done` until the answer
  virtual void fetch(const std::string& code, const std::string& circuit, Fetched done) {
    (void)code, (void)circuit;
    done(std::nullopt);
  }
};

class GamePing {
 public:
  virtual ~GamePing() = default;
  virtual void usagePing(const std::string& gameId) { (void)gameId; }
};

// The hooks one game runs with. Null entries use the do-nothing defaults.
struct GameHooks {
  GameScreens* screens = nullptr;
  GameHud* hud = nullptr;
  GameSound* sound = nullptr;
  GameResults* results = nullptr;
  GameMeta* meta = nullptr;
  GamePing* ping = nullptr;
  GameGhosts* ghosts = nullptr;
  GameDevice* device = nullptr;
};

}  // namespace race
