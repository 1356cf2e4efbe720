// A gamepad as keys: each control of a pad stands for the key that does the same thing, so the
// pad drives the kart and moves through the menus by the very paths the keyboard takes.
//
// In a race: stick or d-pad left and right steer, A or the right trigger accelerates, B or the
// left trigger brakes, either shoulder drifts, X or Y fires the item, Start pauses. With a card
// up: the stick or d-pad moves the focus, A presses, B goes back, Start resumes a paused race.
// A key is released when the control that pressed it is (whatever is on screen by then), and
// stays held while any control holds it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ui {

class PadKeys {
 public:
  struct Key {
    std::string name;
    bool down = false;
    bool operator==(const Key&) const = default;
  };

  // The keys a pad control's press or release stands for; `menu`: a card with buttons is up.
  std::vector<Key> control(const std::string& control, bool down, bool menu);
  // Releases every key a pad holds (the pad was unplugged).
  std::vector<Key> releaseAll();

 private:
  std::map<std::string, std::string> pressed_;  // control -> the key it pressed
  std::map<std::string, int> holders_;          // key -> how many controls hold it
};

}  // namespace ui
