// The options screen's behaviour: opened from the main menu or the pause card, it shows the
// options card, applies each press at once through the game's `changeSettings` (which saves),
// and goes back where it came from with "Done", Escape or the pad's B. A binding pressed waits
// for the next key or controller button: Escape (or the pad's Back or Start) cancels, anything
// else is bound, swapping with the action that held it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/overlay/click_dispatcher.h"
#include "race/input_bindings.h"

namespace race {
class Game;
}

namespace ui {

class ScreenView;

class OptionsScreen {
 public:
  explicit OptionsScreen(ScreenView& screens) : screens_(screens) {}

  void attach(race::Game& game) { game_ = &game; }
  // Registers `data-opt`, `data-tab` and `data-bind` with the overlay's dispatcher.
  void install(overlay::ClickDispatcher& clicks);

  void open();
  void back();
  bool showing() const;

  // One press of a row's control.
  void press(const std::string& opt, const std::string& arg);
  void chooseTab(const std::string& tab);
  void startCapture(race::Device device, race::Action action);

  bool capturing() const { return capturing_.has_value(); }
  // A key pressed while a binding waits; true when the options took it.
  bool captureKey(const std::string& name);
  // A controller button pressed while a binding waits; true when the options took it.
  bool captureControl(const std::string& control);

  // What the window offers: its fullscreen switch, the keyboard's key caps, the controller's
  // button names.
  std::function<bool()> isFullscreen;
  std::function<void()> toggleFullscreen;
  std::function<std::string(const std::string&)> keyCap;
  std::function<overlay::TextSpan(const std::string&)> padName;

 private:
  void rebuild();

  ScreenView& screens_;
  race::Game* game_ = nullptr;
  std::string tab_ = "sound";
  std::optional<std::pair<race::Device, race::Action>> capturing_;
  bool fromPause_ = false;
};

}  // namespace ui
