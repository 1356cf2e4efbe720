// The meta layer's one interface controller. The game hands it a MetaInit at start-up; from then
// on it owns the player store, the calendar in force with the running season and its reward
// track, the catalogue of looks and the particle overlay. It builds the bar of the main menu,
// opens the panel over the game with its daily, season and shop views, carries out every button
// of the layer (elements with `data-lm` and `data-arg`), hands equipped looks to the game, takes
// season points, starts sync and the calendar download, and offers toasts, the notice and sharing.
//
// Everything runs on the interface thread, except the store writes of the layer, which its store
// worker makes so that a lock held by another copy of the game never holds up a frame. Views are
// rebuilt whole from the state of the moment after every action; nothing shown is patched in place.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/looks/look.h"
#include "meta/looks/particle_overlay.h"
#include "meta/model/calendar_source.h"
#include "meta/model/meta_sync.h"
#include "meta/model/player_store.h"
#include "meta/model/reward.h"
#include "meta/model/season_calendar.h"
#include "meta/panel/toast_stack.h"
#include "platform/app/task_queue.h"
#include "platform/net/http_client.h"
#include "platform/overlay/build.h"
#include "platform/overlay/context_menu.h"
#include "platform/overlay/image.h"
#include "platform/overlay/overlay.h"

namespace meta {

// The record the game starts the panel with.
struct MetaInit {
  std::string game;     // store key suffix, sync body, share link path
  std::string title;    // the game's name inside the layer's texts
  std::string version;  // handed to the update check
  std::vector<LookSlot> slots;
  // Puts a look of a game slot on the game, or takes it off (null).
  std::function<void(const std::string& slot, const Look* look)> apply;
  std::function<void()> onOpen;                // the panel opens from hidden
  std::function<void()> onClose;               // the panel has closed
  std::function<void(std::int64_t)> addCoins;  // optional: coin rewards
  std::optional<std::string> coinName;         // optional: the game's coin currency
};

// What the panel runs on. Null services leave their features quiet: no store gives an empty menu
// bar, no HTTP client makes every sync "offline".
struct PanelDeps {
  overlay::Overlay& overlay;
  overlay::Element& layer;  // where the panel and the toasts go: above the screens
  platform::TaskQueue& tasks;
  const platform::Clock& clock;
  platform::KeyValueStore* store = nullptr;
  platform::HttpClient* http = nullptr;
  std::string serverBase = {};  // game server, no trailing slash
  std::string sharePage = {};   // the messaging service's share page; the message goes in `text`
  std::string makerSite = {};   // the maker's other games are linked there
  // Writes text to the system clipboard; false when there is none or it refuses.
  std::function<bool(const std::string&)> copyText = {};
  // Reads text from the system clipboard, for pasting a key; nullopt when there is none.
  std::function<std::optional<std::string>()> pasteText = {};
  // Opens an outside address in the system browser.
  std::function<void(const std::string&)> openLink = {};
  double devicePixelRatio = 1;
  bool reducedMotion = false;
  // The update check, started 2500 ms after `init` outside debug mode. It gets the panel's
  // notice and toast and reports its result text through `done`.
  using NoticeFn = std::function<void(const std::string&)>;
  std::function<void(NoticeFn notice, NoticeFn toast, std::function<void(std::string)> done)> updateCheck = {};
};

class MetaPanel {
 public:
  static constexpr double kFirstSyncMs = 1200;
  static constexpr double kUpdateCheckMs = 2500;
  // Shown once per run when the player's progress could not be stored.
  static constexpr const char* kUnsavedToast = "Progress can't be saved on this computer right now";
  static constexpr int kCardSwatch = 96;  // side of a shop card's swatch

  explicit MetaPanel(PanelDeps deps);
  ~MetaPanel();
  MetaPanel(const MetaPanel&) = delete;
  MetaPanel& operator=(const MetaPanel&) = delete;

  // Called by the game.
  void init(MetaInit init);
  void points(double n);
  void autoDaily();
  overlay::ElementPtr menuBar();
  overlay::ElementPtr shareButton(const std::string& text);
  overlay::ElementPtr moreGames();

  // Called by the host: every display refresh (particles, the notice's spinner, the painting
  // pass), and when the game's view is hidden or shown.
  void frame(double nowMs);
  void viewVisible(bool visible);
  // The player's reduced motion (or the system's, as the player chose): calms the seasonal effect
  // at once.
  void setReducedMotion(bool reduced);
  // A key while the panel is open or its field has the focus; true when the panel took it.
  bool key(const std::string& name, bool down);
  // A mouse press (`down`) or release at (x, y) in interface pixels, `button` 0 primary, 2
  // secondary; true when the panel took it: any while the key field's menu is open, and a
  // right-click on the key field, which opens that menu.
  bool pointer(int button, bool down, float x, float y);
  bool keyMenuOpen() const;

  // The layer's own operations.
  void refreshSeason();
  const Look* item(const std::string& id) const;
  void applyFx();
  void open(const std::string& view);
  void close();
  void onClick(overlay::Element& target);
  void equip(const Look& look);
  void rewarded(const Reward& reward);
  void paint();
  void toast(const std::string& text);
  void notice(const std::string& text);
  void share(const std::string& text);
  void openLink(const std::string& address);
  void sync(const SyncOptions& options, std::function<void(SyncResult)> done = {});
  void copyKey();
  void selectKey();
  void useKey();

  // Debug hook: pins "now" to 12:00 local time of the day key; false on a malformed key.
  bool setNow(const std::string& dayKey);
  std::int64_t now() const;
  bool isOpen() const;
  // The open view's box, where the keyboard's focus moves while the panel is open; null when closed.
  overlay::Element* view() const;
  bool debugMode() const { return debug_; }
  const MetaInit& game() const { return h; }
  std::deque<std::string> toasts() const { return toasts_.texts(); }
  const PanelDeps& deps() const { return deps_; }
  // The worker that makes the layer's store writes; null without a store.
  platform::StoreWorker* storeWriter() { return writer_.get(); }

  MetaInit h;
  std::unique_ptr<PlayerStore> store;
  SeasonCalendar file;
  std::optional<ActiveSeason> season;
  std::vector<RewardTier> track;
  std::vector<Look> items;
  std::unique_ptr<ParticleOverlay> fx;
  overlay::Element* root = nullptr;
  std::string tab = "season";
  std::string shopTab = "looks";
  std::string updateStatus;
  // The season's colours for the panel (winter's before any season).
  Palette colors{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};

 private:
  void listen();
  void showView(overlay::ElementPtr content, bool wide);
  void reapplyLooks();
  void claim(int tier, bool premium);
  void claimAll();
  void takeDaily();
  void buy(const std::string& id);
  void unequip(const std::string& slot);
  void chooseFx(const std::string& choice);
  void makeKey();
  void decorateEndScreens();
  void paintSwatches(overlay::Element& from);
  // The painted swatch of a look or a season's emblem, size × size layout pixels; null when the
  // catalogue or the calendar lacks it.
  std::shared_ptr<const overlay::Image> swatchImage(bool ofSeason, const std::string& id, int size);
  std::shared_ptr<overlay::TextField> keyField();
  void openKeyMenu(overlay::Element& field, float x, float y);
  bool ownsLook(std::string_view id) const;

  PanelDeps deps_;
  ToastStack toasts_;
  std::unique_ptr<platform::StoreWorker> writer_;
  bool unsavedTold_ = false;
  std::unique_ptr<MetaSync> syncer_;
  std::unique_ptr<CalendarSource> calendar_;
  std::shared_ptr<overlay::TextField> keyField_;
  std::unique_ptr<overlay::ContextMenu> keyMenu_;  // the key field's Paste, Select all, Copy
  std::optional<std::int64_t> pinnedNow_;
  overlay::Element* notice_ = nullptr;
  overlay::Element* screensUi_ = nullptr;
  std::uint64_t lastCard_ = 0;  // by uid: a new card may take the old one's address
  bool needPaint_ = true;
  bool control_ = false, shift_ = false;  // held, for the field's Ctrl+V, Shift+Insert and Ctrl+A
  bool debug_ = false;
  bool initialised_ = false;
  // Painted swatches by what they show and their size: every view is rebuilt whole after each
  // action, and its swatches come from here instead of being painted again. Emptied when the
  // panel closes and when the catalogue is rebuilt.
  std::map<std::string, std::shared_ptr<const overlay::Image>> swatches_;
  std::vector<platform::TaskQueue::TimerId> timers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace meta
