// Everything the player sees over the 3D view, as one object for the host to create: the HUD
// (speed lines, race displays, count, touch pad, item and pause buttons), the screens overlay
// with its cards and action dispatcher, the results and records, a place for the meta panel,
// and the splash on top.
//
// Use: build the stylesheet with `addStyles`, create the Overlay with it, create the
// Presentation on the overlay, pass `hooks()` in the game's GameDeps, then `attach` the game.
// Route pointer input through `pointerDown` / `pointerMove` / `pointerUp` / `pointerCancel`
// (they feed the touch pad and the item button and pass the rest to the overlay).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/app/clock.h"
#include "platform/app/content_source.h"
#include "platform/app/task_queue.h"
#include "platform/overlay/overlay.h"
#include "race/game_hooks.h"
#include "ui/hud/hud_view.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/party_screen.h"
#include "ui/screens/portraits.h"
#include "ui/screens/race_results.h"
#include "ui/screens/screen_actions.h"
#include "ui/screens/screen_view.h"

namespace platform {
class KeyValueStore;
}

namespace ui {

struct PresentationDeps {
  overlay::Overlay& overlay;
  platform::TaskQueue& tasks;
  platform::ContentSource content;  // portraits and the logo
  bool coarsePointer = false;
  // The clock the overlay is updated with. When given, pointer input first brings the layout up
  // to date, so a click that arrives before the next frame hits a card that was just rebuilt.
  const platform::Clock* clock = nullptr;
  // Closes the game as the window's close button does; when given, the main menu has a "Quit" link.
  std::function<void()> quit = {};
};

class Presentation {
 public:
  explicit Presentation(PresentationDeps deps);
  ~Presentation();
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  // Adds the looks of the HUD and the screens.
  static void addStyles(overlay::Stylesheet& sheet);

  // The screens, HUD and results hooks; sound, meta and ping are left to their own layers.
  race::GameHooks hooks();
  void attach(race::Game& game);
  void setMetaLinks(MetaLinks* links) { screens_.setMetaLinks(links); }

  // The element the meta panel builds into: above the screens, below the splash.
  overlay::Element& metaLayer() { return *metaLayer_; }

  // Pointer input in overlay pixels; `id` tells fingers apart (0 for the mouse).
  void pointerDown(int id, float x, float y);
  void pointerMove(int id, float x, float y);
  void pointerUp(int id, float x, float y);
  void pointerCancel(int id);
  // The window lost focus or was hidden: every held pad button is let go.
  void releaseAll();

  HudView& hud() { return hud_; }
  ScreenView& screens() { return screens_; }
  RaceResults& results() { return results_; }
  ScreenActions& actions() { return actions_; }
  OptionsScreen& options() { return options_; }
  PartyScreen& party() { return party_; }
  overlay::Overlay& overlay() { return overlay_; }

 private:
  void releasePad(int id);
  void settleLayout();

  overlay::Overlay& overlay_;
  const platform::Clock* clock_;
  race::Game* game_ = nullptr;
  Portraits portraits_;
  HudView hud_;
  ScreenView screens_;
  overlay::Element* metaLayer_;
  RaceResults results_;
  ScreenActions actions_;
  OptionsScreen options_;
  PartyScreen party_;
  std::map<int, std::string> heldPad_;  // pointer id -> pad button it holds
  int overlayPointer_ = -1;             // the pointer the overlay follows for clicks
};

}  // namespace ui
