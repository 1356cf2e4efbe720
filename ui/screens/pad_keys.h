// A gamepad in the menus as keys: each control stands for the key that does the same thing, so
// the pad moves through the menus by the very paths the keyboard takes. With a card up: the
// stick or d-pad moves the focus, A presses, B goes back, Start resumes a paused race. These are
// fixed, so no rebinding can lock a player out of the menus; in a race the pad drives through
// the bindings instead. A key is released when the control that pressed it is (whatever is on
// screen by then), and stays held while any control holds it.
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

  // The keys a pad control's press or release stands for; `menu`: a card with buttons is up
  // (else a press stands for nothing, and a release only for what a press in a menu held).
  std::vector<Key> control(const std::string& control, bool down, bool menu);
  // Releases every key a pad holds (the pad was unplugged).
  std::vector<Key> releaseAll();

 private:
  std::map<std::string, std::string> pressed_;  // control -> the key it pressed
  std::map<std::string, int> holders_;          // key -> how many controls hold it
};

}  // namespace ui
