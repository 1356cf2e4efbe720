// The screens overlay: the `ui` layer that holds at most one card (class `menu`, `menu dim` or
// `hidden`) and the splash above everything. It answers the game's screen calls (loading,
// main menu, pause, hide, splash removal) and shows the track choice and help cards.
#pragma once

#include <string>

#include "platform/app/task_queue.h"
#include "platform/overlay/build.h"
#include "platform/overlay/overlay.h"
#include "platform/overlay/text_field.h"
#include "race/game_hooks.h"
#include "ui/screens/help_controls.h"
#include "ui/screens/meta_links.h"
#include "ui/screens/portraits.h"

namespace race {
class Game;
}

namespace ui {

class ScreenView final : public race::GameScreens {
 public:
  static constexpr double kSplashRemoveMs = 500;

  // Appends the `ui` layer to `root`; `splashParent` gets the splash (append it last, so that
  // it lies above the meta panel too).
  ScreenView(overlay::Element& root, platform::TaskQueue& tasks, Portraits& portraits, bool coarsePointer);
  ~ScreenView() override;
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

  void attach(const race::Game& game) { game_ = &game; }
  void setMetaLinks(MetaLinks* links) { links_ = links ? links : &noLinks_; }
  // The main menu's footer ends with a "Quit" link (the desktop host closes the game with it).
  void setQuitLink(bool shown) { quitLink_ = shown; }
  MetaLinks& metaLinks() { return *links_; }
  // The splash layer; call once the layers above the screens (the meta panel) are in place.
  void addSplash(overlay::Element& root);

  // Replaces the card and the overlay's class ("menu", "menu dim" or "hidden").
  void showCard(overlay::ElementPtr content, const std::string& cls = "menu");
  // Called after each card is shown (the focus ring draws itself on a rebuilt card).
  void onCardShown(std::function<void()> fn) { cardShown_ = std::move(fn); }
  // The time trial's choice binds its friend code field to `friendField()` in `fields`.
  void showTrackPick(bool trial);
  void bindFields(overlay::Overlay& fields) { fields_ = &fields; }
  overlay::TextField& friendField();
  void showHelp();
  // The device the player used last and the keyboard's key caps: the help card shows their
  // controls, and switches while it is up.
  void setDevice(DeviceInUse device);
  void setKeyCap(KeyCapFn cap) { keyCap_ = std::move(cap); }
  // Over a paused cup race: asks before "Quit to menu" drops the cup.
  void showQuitCup();

  // GameScreens.
  void showLoading() override;
  void showMainMenu() override;
  void showPause() override;
  void hideOverlay() override;
  void removeSplash() override;

  overlay::Element& ui() { return *ui_; }
  // How many times the screens were hidden for a countdown or a race: the cards after one are
  // new ones, not ones to go back to.
  int hiddenCount() const { return hidden_; }
  overlay::Element* card() const;
  overlay::Element* splash() const { return splash_; }

 private:
  platform::TaskQueue& tasks_;
  Portraits& portraits_;
  bool coarse_;
  DeviceInUse device_;
  KeyCapFn keyCap_;
  std::function<void()> cardShown_;
  const race::Game* game_ = nullptr;
  MetaLinks noLinks_;
  MetaLinks* links_ = &noLinks_;
  overlay::Element* ui_ = nullptr;
  overlay::Element* splash_ = nullptr;
  platform::TaskQueue::TimerId splashTimer_ = 0;
  int hidden_ = 0;
  bool quitLink_ = false;
  overlay::Overlay* fields_ = nullptr;
  std::shared_ptr<overlay::TextField> friendField_;
};

}  // namespace ui
