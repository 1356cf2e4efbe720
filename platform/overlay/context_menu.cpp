/*
 * Builds a column of item elements under the layer, fits it inside the overlay and turns keys and
 * pointer events into a lit item, a pick or a close. Item i of items_ is child i of the menu
 * element, so one index serves lit_, pressed_, the labels and the actions. Keyboard and pointer
 * both end in pick(). Open or closed is not stored: it is whether the handle still reads an
 * element.
 */
#include "platform/overlay/context_menu.h"

#include <algorithm>
#include <utility>

#include "platform/overlay/build.h"
#include "platform/overlay/overlay.h"
#include "platform/overlay/stylesheet.h"

namespace overlay {

ContextMenu::ContextMenu(Overlay& overlay, Element& layer) : overlay_(overlay), layer_(layer) {}

// close() goes through the handle, not layer_, so with the layer already destroyed it finds null
// and removes nothing.
ContextMenu::~ContextMenu() { close(); }

void ContextMenu::open(float x, float y, std::vector<Item> items) {
  close();
  items_ = std::move(items);
  if (items_.empty()) return;
  const float height = 2 * kPadding + kItemHeight * static_cast<float>(items_.size());
  // The inner max keeps clamp's upper bound from falling below 0 in an overlay smaller than the
  // menu. Two items are 2 * 6 + 38 * 2 = 88 high, so y = 700 in a 720 high overlay gives top 632.
  const float left = std::clamp(x, 0.0f, std::max(0.0f, overlay_.width() - kWidth));
  const float top = std::clamp(y, 0.0f, std::max(0.0f, overlay_.height() - height));
  auto menu = el("div", {.cls = "ctx-menu"});
  menu->setStyle(Style().left(left).top(top));
  for (const Item& item : items_)
    menu->append(el("div", {.cls = item.usable ? "ctx-item" : "ctx-item off", .text = item.label}));
  menu_ = layer_.append(std::move(menu)).ref();
  lit_ = -1;
  pressed_ = -1;
  step(1);
}

void ContextMenu::close() {
  if (Element* menu = menu_.get()) {
    if (Element* parent = menu->parent()) parent->remove(*menu);
  }
  menu_ = ElementRef();
  lit_ = -1;
  pressed_ = -1;
}

bool ContextMenu::isOpen() const { return static_cast<bool>(menu_); }

std::vector<Element*> ContextMenu::itemElements() const {
  std::vector<Element*> out;
  if (Element* menu = menu_.get())
    for (const auto& child : menu->children()) out.push_back(child.get());
  return out;
}

void ContextMenu::light(int index) {
  lit_ = index;
  const std::vector<Element*> elements = itemElements();
  for (std::size_t i = 0; i < elements.size(); ++i) elements[i]->toggleClass("lit", static_cast<int>(i) == index);
}

// Moves the light to the next usable item that way, round the ends; stays when there is none.
void ContextMenu::step(int direction) {
  const int n = static_cast<int>(items_.size());
  int i = lit_;
  for (int k = 0; k < n; ++k) {
    // Adding n keeps the remainder from going negative: with n = 3, up from 0 gives (0 - 1 + 3) %
    // 3 = 2. With nothing lit, the walk starts at item 0 going down and at the last going up.
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (items_[static_cast<std::size_t>(i)].usable) return light(i);
  }
}

void ContextMenu::pick(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size()) || !items_[static_cast<std::size_t>(index)].usable) return;
  // The action may open another menu or rebuild the layer: take it out before the menu goes.
  std::function<void()> run = std::move(items_[static_cast<std::size_t>(index)].run);
  close();
  if (run) run();
}

bool ContextMenu::key(std::string_view name) {
  if (!isOpen()) return false;
  if (name == "Escape") {
    close();
  } else if (name == "ArrowDown" || name == "Tab") {
    step(1);
  } else if (name == "ArrowUp") {
    step(-1);
  } else if (name == "Enter" || name == "Space") {
    pick(lit_);
  }
  return true;
}

int ContextMenu::itemAt(float x, float y) const {
  const std::vector<Element*> elements = itemElements();
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (elements[i]->box().contains(x, y)) return static_cast<int>(i);
  return -1;
}

bool ContextMenu::pointer(bool down, float x, float y) {
  Element* menu = menu_.get();
  if (!menu) return false;
  if (down) {
    pressed_ = itemAt(x, y);
    if (pressed_ >= 0 && items_[static_cast<std::size_t>(pressed_)].usable) light(pressed_);
    if (!menu->box().contains(x, y)) close();
    return true;
  }
  const int at = itemAt(x, y);
  // Picks only where the press began, so sliding off an item cancels it, and the release of a
  // press made before open() finds -1 and picks nothing.
  if (at >= 0 && at == pressed_) pick(at);
  pressed_ = -1;
  return true;
}

// open() computes the menu's size from these same constants before the new menu is laid out, so
// spacing added here must be counted there too, or the menu may reach past the overlay's edge.
void ContextMenu::addDefaultStyles(Stylesheet& sheet) {
  sheet.add(".ctx-menu", Style()
                             .absolute()
                             .width(kWidth)
                             .padding(kPadding)
                             .radius(12)
                             .bg("#161b30f5")
                             .ring(1, "#ffffff40")
                             .shadow({0, 10, 28, -6, "#000000b3"}));
  sheet.add(".ctx-item", Style()
                             .height(kItemHeight)
                             .row()
                             .alignItems(Align::Center)
                             .padding({0, 14})
                             .radius(8)
                             .font(17, 600)
                             .color("#ffffff")
                             .textWrap(false));
  sheet.add(".ctx-item.lit", Style().bg("#ffffff2e"));
  sheet.add(".ctx-item.off", Style().opacity(0.4f));
}

}  // namespace overlay
