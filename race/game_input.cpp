// The host's input entry points: keys, controllers and the touch pad, each reaching the seats
// that hear that device, and the item and pause presses they make.
#include "race/debug_handle.h"
#include "race/game.h"

namespace race {

void Game::keyDown(const std::string& name, bool repeat) {
  sound_->unlock();
  // Every seat on the keyboard hears the key; its bindings decide what it does there.
  std::array<KeyAction, Party::kMaxSeats> actions{};
  for (std::size_t i = 0; i < pilots_.size() && i < actions.size(); ++i) {
    if (seatHearsKeys(pilots_[i].seat.device)) actions[i] = pilots_[i].controls.keyDown(name);
  }
  if (repeat) return;
  // A debug build starts races from the menu with the number keys, one per circuit.
  const int digit = name.size() == 1 ? name[0] - '1' : -1;
  if (debug_ && state_.phase == Phase::menu && digit >= 0 && digit < static_cast<int>(world::trackDefs().size())) {
    debug_->startRace(digit, state_.mode);
    return;
  }
  bool paused = false;
  bool switched = false;
  for (std::size_t i = 0; i < pilots_.size() && i < actions.size(); ++i) {
    if (actions[i] == KeyAction::switchCamera && !switched && (state_.racing() || state_.phase == Phase::done)) {
      switched = true;
      setCameraView(cameraView() == CameraView::chase ? CameraView::high : CameraView::chase);
    }
    carryOut(actions[i], i, paused);
  }
}

void Game::keyUp(const std::string& name) {
  for (Pilot& pilot : pilots_) {
    if (seatHearsKeys(pilot.seat.device)) pilot.controls.keyUp(name);
  }
}

void Game::padControl(const std::string& control, bool down, int pad) {
  if (down) sound_->unlock();
  bool paused = false;
  for (std::size_t i = 0; i < pilots_.size(); ++i) {
    if (seatHearsPad(pilots_[i].seat, pad)) carryOut(pilots_[i].controls.padControl(control, down), i, paused);
  }
}

void Game::padAxis(const std::string& axis, float value, int pad) {
  for (Pilot& pilot : pilots_) {
    if (seatHearsPad(pilot.seat, pad)) pilot.controls.padAxis(axis, value);
  }
}

// An item press fires that seat's item; the pause presses of one event toggle the pause once.
void Game::carryOut(KeyAction action, std::size_t seat, bool& paused) {
  if (action == KeyAction::useItem) seatItem(seat);
  if (action == KeyAction::togglePause && !paused) {
    paused = true;
    pauseButton();
  }
}

void Game::padButton(const std::string& button, bool down) {
  if (down) sound_->unlock();
  pilots_.front().controls.setPad(button, down);
}

void Game::itemButton() { seatItem(0); }

void Game::seatItem(std::size_t seat) {
  if (state_.phase != Phase::race || seat >= humans_.size()) return;
  Kart& kart = *humans_[seat];
  if (kart.item) useItem(kart);
}

void Game::pauseButton() { togglePause(); }

void Game::resize(int width, int height) { camera_.resize(width, height); }

void Game::onFocus(bool focused) {
  if (focused) return;
  for (Pilot& pilot : pilots_) pilot.controls.releaseAll();
  pause();
}

void Game::onVisibility(bool visible) {
  // Keys released while the window was hidden never reach us; forget them.
  if (visible) return;
  for (Pilot& pilot : pilots_) pilot.controls.releaseAll();
}

}  // namespace race
