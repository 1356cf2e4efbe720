// The heads-up display of a race: it builds the speed lines, the `hud` container (position, lap,
// clock, speed, drift charge, "BOOST!", shield, minimap), the count element and the touch pad,
// item and pause buttons into the overlay, and rewrites them from the game at each refresh.
//
// The game reaches it through the GameHud interface; the buttons' presses go back to the game
// through `pointerDown` / `pointerUp` and the click dispatcher.
#pragma once

#include <string>
#include <vector>

#include "platform/app/task_queue.h"
#include "platform/overlay/element.h"
#include "race/game_hooks.h"
#include "ui/hud/minimap.h"

namespace race {
class Game;
}

namespace ui {

class HudView final : public race::GameHud {
 public:
  static constexpr double kToastMs = 1100;

  // Appends the HUD's layers to `root` in stacking order (speed lines, hud, count, pad, item,
  // pause); what the caller appends afterwards lies above them.
  HudView(overlay::Element& root, platform::TaskQueue& tasks, bool coarsePointer);
  ~HudView() override;
  HudView(const HudView&) = delete;
  HudView& operator=(const HudView&) = delete;

  void attach(const race::Game& game) { game_ = &game; }

  // GameHud.
  void showRaceHud(const race::RaceHudLayout& layout) override;
  void hideRaceHud() override;
  void refreshHud() override;
  void showCount(const std::string& text) override;
  void hideCount() override;
  std::string countText() const override;
  void raceToast(const std::string& text) override;
  void setSpeedLines(bool on) override;
  void ghostGap(double seconds) override;

  // Draws the outline of a newly loaded track. A refresh also does this by itself when the
  // game's track is not the one the outline was drawn for.
  void buildMinimap(const world::Track& track);
  void drawMinimap();
  Minimap& minimap() { return minimap_; }

  // Elements by their HUD name ("pos", "lap", "time", "spd", "charge", "boost", "shield",
  // "mini", "count", "lines", "item", "pause", "pad", "hud", "ghost").
  overlay::Element* element(std::string_view name) const;
  // A touch-pad button was pressed or released ("left", "right", "brake", "drift").
  void setPadHeld(const std::string& button, bool held);
  // Every held pad button is let go (pointer cancelled, window hidden, race over).
  std::vector<std::string> releasePad();

 private:
  void build(overlay::Element& root);
  void refreshPosition();
  void writeItem();
  void cancelToast();

  platform::TaskQueue& tasks_;
  const race::Game* game_ = nullptr;
  bool coarse_;
  Minimap minimap_;
  const world::Track* outlineFor_ = nullptr;
  platform::TaskQueue::TimerId toastTimer_ = 0;
  std::vector<glm::vec3> rivalDots_;

  overlay::Element* lines_ = nullptr;
  overlay::Element* hud_ = nullptr;
  overlay::Element* pos_ = nullptr;
  overlay::Element* posN_ = nullptr;
  overlay::Element* posSuf_ = nullptr;
  overlay::Element* posOf_ = nullptr;
  overlay::Element* lap_ = nullptr;
  overlay::Element* lapN_ = nullptr;
  overlay::Element* lapOf_ = nullptr;
  overlay::Element* time_ = nullptr;
  overlay::Element* spd_ = nullptr;
  overlay::Element* spdN_ = nullptr;
  overlay::Element* charge_ = nullptr;
  overlay::Element* boost_ = nullptr;
  overlay::Element* shield_ = nullptr;
  overlay::Element* mini_ = nullptr;
  overlay::Element* count_ = nullptr;
  overlay::Element* pad_ = nullptr;
  overlay::Element* item_ = nullptr;
  overlay::Element* pause_ = nullptr;
  overlay::Element* ghost_ = nullptr;
  overlay::Element* ghostCap_ = nullptr;
  overlay::Element* ghostGap_ = nullptr;
};

}  // namespace ui
