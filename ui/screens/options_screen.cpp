/*
 * Turns clicks, keys and pad buttons on the options card into changed settings, then draws the
 * card again. A click arrives through the dispatcher and goes to chooseTab, press or startCapture
 * by the attribute that matched. While a binding is being captured, the key and pad handlers get
 * the next input and report whether they used it. The open tab, the pending capture and the place
 * the screen was opened from live in members, so they survive the rebuild after each change.
 * attach must have supplied a game before the card can be shown.
 */
#include "ui/screens/options_screen.h"

#include <algorithm>
#include <iterator>

#include "race/game.h"
#include "ui/screens/options_card.h"
#include "ui/screens/screen_view.h"

namespace ui {

namespace {

// Everything except "-" counts as forward, including the missing argument of a switch, which
// ignores the direction.
int step(const std::string& arg) { return arg == "-" ? -1 : 1; }

// The next of `count` choices in the direction of `arg`, stopping at the ends.
template <typename E>
E stepChoice(E value, int count, const std::string& arg) {
  // With 4 choices, "+" on value 3 gives 4 and is clamped back to 3, and "-" on 0 stays at 0. The
  // enum's values must therefore run from 0 without gaps.
  return static_cast<E>(std::clamp(static_cast<int>(value) + step(arg), 0, count - 1));
}

int stepCap(int cap, const std::string& arg) {
  const auto& caps = race::GameSettings::kFrameCaps;
  const int n = static_cast<int>(std::size(caps));
  // A cap missing from the table gives i = n, so a step either way is clamped to the last entry.
  int i = static_cast<int>(std::find(std::begin(caps), std::end(caps), cap) - std::begin(caps));
  i = std::clamp(i + step(arg), 0, n - 1);
  return caps[i];
}

}  // namespace

void OptionsScreen::install(overlay::ClickDispatcher& clicks) {
  clicks.on({"data-opt", "data-tab", "data-bind"}, [this](overlay::Element& target, const std::string& attr) {
    if (!game_) return;
    game_->sound().unlock();
    const std::string value = target.attr(attr);
    if (attr == "data-tab") {
      chooseTab(value);
    } else if (attr == "data-opt") {
      press(value, target.attr("data-arg"));
    } else if (const auto action = race::actionNamed(target.attr("data-arg"))) {
      // An argument that names no action starts no capture.
      startCapture(value == "pad" ? race::Device::pad : race::Device::keyboard, *action);
    }
  });
}

void OptionsScreen::open() {
  // Remembered at opening because back and rebuild both depend on it later.
  fromPause_ = game_ && game_->state().phase == race::Phase::paused;
  capturing_.reset();
  rebuild();
}

bool OptionsScreen::showing() const {
  const overlay::Element* card = screens_.card();
  return card && card->hasClass("options");
}

void OptionsScreen::back() {
  capturing_.reset();
  // The phase is checked again, so the pause card returns only if the race is still paused;
  // otherwise the main menu is shown.
  if (fromPause_ && game_ && game_->state().phase == race::Phase::paused)
    screens_.showPause();
  else
    screens_.showMainMenu();
}

void OptionsScreen::chooseTab(const std::string& tab) {
  tab_ = tab;
  capturing_.reset();
  rebuild();
}

void OptionsScreen::press(const std::string& opt, const std::string& arg) {
  if (!game_) return;
  // Works on a copy and hands it over whole, so the game sees one complete change. Fullscreen is
  // the exception: it goes through the window's callback and leaves the copy as it was.
  race::GameSettings s = game_->settings();
  const int d = step(arg);
  if (opt == "master") s.masterVolume += 10 * d;
  if (opt == "effects") s.effectsVolume += 10 * d;
  if (opt == "music") s.musicVolume += 10 * d;
  if (opt == "quality") s.quality = stepChoice(s.quality, 4, arg);
  if (opt == "vsync") s.vsync = !s.vsync;
  if (opt == "framecap") s.frameCap = stepCap(s.frameCap, arg);
  if (opt == "hudscale") s.hudScale += 10 * d;
  if (opt == "motion") s.motion = stepChoice(s.motion, 3, arg);
  if (opt == "camera") s.camera = stepChoice(s.camera, 2, arg);
  if (opt == "autoaccel") s.autoAccelerate = !s.autoAccelerate;
  if (opt == "steerassist") s.steeringAssist = !s.steeringAssist;
  if (opt == "deadzone") s.deadzone += 5 * d;
  if (opt == "sensitivity") s.sensitivity += 10 * d;
  if (opt == "rumble") s.rumble = !s.rumble;
  if (opt == "resetbindings") s.bindings.reset();
  if (opt == "fullscreen" && toggleFullscreen) toggleFullscreen();
  game_->changeSettings(s);
  rebuild();
}

void OptionsScreen::startCapture(race::Device device, race::Action action) {
  capturing_ = std::make_pair(device, action);
  rebuild();
}

bool OptionsScreen::captureKey(const std::string& name) {
  // False means no capture is pending, so the key keeps its usual meaning for the caller.
  if (!capturing_ || !game_) return false;
  if (capturing_->first == race::Device::keyboard && name != "Escape") {
    race::GameSettings s = game_->settings();
    // A key the game keeps for itself (Tab, F11) is not bound; the capture waits on.
    if (!s.bindings.bind(race::Device::keyboard, capturing_->second, name)) return true;
    game_->changeSettings(s);
  }
  capturing_.reset();  // Escape, or any key while a controller button was awaited, cancels
  rebuild();
  return true;
}

bool OptionsScreen::captureControl(const std::string& control) {
  if (!capturing_ || !game_) return false;
  // Start and Back are never bound, and any pad control also cancels when a keyboard key was
  // awaited.
  if (capturing_->first == race::Device::pad && control != "start" && control != "back") {
    race::GameSettings s = game_->settings();
    // A refused control is still reported as taken, and the capture stays pending for another try.
    if (!s.bindings.bind(race::Device::pad, capturing_->second, control)) return true;
    game_->changeSettings(s);
  }
  capturing_.reset();
  rebuild();
  return true;
}

void OptionsScreen::rebuild() {
  if (!game_) return;
  OptionsView view;
  view.tab = tab_;
  view.fullscreen = isFullscreen && isFullscreen();
  view.capturing = capturing_;
  view.keyCap = keyCap;
  view.padName = padName;
  // The "menu dim" variant is used only when the screen was opened from a paused race.
  screens_.showCard(optionsCard(game_->settings(), view), fromPause_ ? "menu dim" : "menu");
}

}  // namespace ui
