// A small menu of actions that opens at a point, over everything else on its layer: what a
// right-click on a field brings up. Its items stand in a column, the first usable one lit; the
// arrow keys move the light, Enter or Space picks the lit item and Escape closes the menu. With the
// pointer, a press and release on an item picks it and a press anywhere else closes the menu.
// Picking closes the menu first, then runs the item's action. An item can be shown but not usable
// (nothing to copy, say): it is dimmed and never lit or picked.
//
// The menu holds its element by a handle, so a layer that is rebuilt under it only closes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/overlay/element_ref.h"

namespace overlay {

class Element;
class Overlay;
class Stylesheet;

class ContextMenu {
 public:
  static constexpr float kWidth = 176;
  static constexpr float kItemHeight = 38;
  static constexpr float kPadding = 6;

  struct Item {
    std::string label;
    std::function<void()> run;
    bool usable = true;
  };

  // The menu opens on `layer` (absolutely placed children lie over the rest of it).
  ContextMenu(Overlay& overlay, Element& layer);
  ~ContextMenu();
  ContextMenu(const ContextMenu&) = delete;
  ContextMenu& operator=(const ContextMenu&) = delete;

  // Opens with its top left corner at (x, y), moved in so that all of it is inside the overlay.
  void open(float x, float y, std::vector<Item> items);
  void close();
  bool isOpen() const;
  // The lit item's index, or -1 when closed or nothing is usable.
  int lit() const { return isOpen() ? lit_ : -1; }
  // The item elements, in order (empty when closed).
  std::vector<Element*> itemElements() const;

  // A key pressed while the menu is open; true when the menu took it, which it does with every
  // key while it is open, so nothing behind it moves.
  bool key(std::string_view name);
  // A primary pointer pressed (`down`) or released at (x, y); true when the menu took it: any
  // press or release while it is open.
  bool pointer(bool down, float x, float y);

  // Its looks: ".ctx-menu", ".ctx-item" (".lit" for the lit one, ".off" for one not usable).
  static void addDefaultStyles(Stylesheet& sheet);

 private:
  int itemAt(float x, float y) const;
  void light(int index);
  void pick(int index);
  void step(int direction);

  Overlay& overlay_;
  Element& layer_;
  ElementRef menu_;
  std::vector<Item> items_;
  int lit_ = -1;
  int pressed_ = -1;  // the item a press began on
};

}  // namespace overlay
