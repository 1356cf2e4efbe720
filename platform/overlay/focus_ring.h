// Keyboard and gamepad focus: which button of the shown card the next "activate" presses.
//
// The focusable elements are the shown elements under a scope (the card on screen) that carry an
// action the click dispatcher answers. Tab and Shift+Tab step through them in document order;
// the arrow keys (or a pad's d-pad) move to the nearest one in that direction; activating one
// sends it through the same dispatcher a mouse click uses. The focused element carries a class
// (`focus`) that the stylesheet draws as a visible ring; the ring shows only after a key or pad
// has moved it, as a mouse user never needs it.
//
// Cards are rebuilt after most actions, so the focus is remembered by the action it names (the
// attribute and its value, then its `data-arg`, then its text) and found again in the new card; going back to a card
// finds the button that led away from it. Any other card starts on its first, safe button: the
// one marked `autofocus`, else the first in document order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/overlay/element.h"

namespace overlay {

class ClickDispatcher;
class Stylesheet;

enum class FocusMove { Up, Down, Left, Right };

class FocusRing {
 public:
  static constexpr const char* kClass = "focus";
  // The attribute that marks a card's first button, where focus starts on a new card.
  static constexpr const char* kStartAttr = "autofocus";

  explicit FocusRing(ClickDispatcher& clicks) : clicks_(clicks) {}

  // The look of the ring: a white inner ring over whatever ring the button has.
  static void addStyles(Stylesheet& sheet);

  // The element under which focus moves (null: nothing is focusable). Call it with the card on
  // screen before each use. The ring holds it by a handle, so a scope destroyed since (a rebuilt
  // card) reads as none and is never touched.
  void setScope(Element* scope);
  Element* scope() const { return scope_.get(); }

  // Tab (or Shift+Tab): the next (previous) element, wrapping round. The first press only shows
  // the ring on the focused or first element. False when nothing is focusable.
  bool step(bool backwards);
  // An arrow: the nearest element whose centre lies that way; stays put at the edge.
  bool move(FocusMove dir);
  // Sends a click to the focused element. With the ring not yet shown, shows it instead.
  bool activate();
  // A pointer was used: the ring hides until the next key.
  void hide();
  // Forgets the focused button and those that led away from earlier cards (a race ran since):
  // every card starts on its first button again.
  void forget();

  // The focused element if the ring is shown and it is still on screen.
  Element* focused();
  std::vector<Element*> focusable() const;

 private:
  struct Key {
    std::string attr, value, arg, text;
    bool operator==(const Key&) const = default;
  };
  static constexpr std::size_t kHistory = 32;
  Element* find();
  static Element* start(const std::vector<Element*>& all);
  void focusOn(Element* e);
  Key keyOf(const Element& e) const;

  ClickDispatcher& clicks_;
  ElementRef scope_;
  std::uint64_t uid_ = 0;
  std::optional<Key> current_;  // the focused button, found again in a rebuilt card
  std::vector<Key> trail_;      // the buttons that led away from earlier cards, newest last
  bool shown_ = false;
};

}  // namespace overlay
