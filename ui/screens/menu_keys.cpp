#include "ui/screens/menu_keys.h"

#include "platform/overlay/click_dispatcher.h"
#include "ui/screens/screen_view.h"

namespace ui {

MenuKeys::MenuKeys(ScreenView& screens, overlay::ClickDispatcher& clicks)
    : screens_(screens), clicks_(clicks), ring_(clicks) {
  screens_.onCardShown([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) ringPending_ = true;
  });
}

void MenuKeys::frame() {
  if (!ringPending_) return;
  const overlay::Element* card = screens_.card();
  if (!card || card->box().w <= 0) return;  // not laid out yet: its buttons cannot be found
  ringPending_ = false;
  if (active()) ring_.focused();
}

bool MenuKeys::racing() const { return screens_.ui().hasClass("hidden"); }

bool MenuKeys::active() {
  // After a race every card starts on its first, safe button ("Keep racing", not the "Quit to
  // menu" the ring was on when the last race was left).
  if (screens_.hiddenCount() != racesSeen_) {
    racesSeen_ = screens_.hiddenCount();
    ring_.forget();
  }
  overlay::Element* above = above_ ? above_() : nullptr;
  overlay::Element* card = above ? above : racing() ? nullptr : screens_.card();
  ring_.setScope(card);
  return card && !ring_.focusable().empty();
}

bool MenuKeys::key(const std::string& name, bool down) {
  if (name == "Shift") shift_ = down;
  if (!down || !active()) return false;
  if (name == "Tab") return ring_.step(shift_);
  if (name == "ArrowUp") return ring_.move(overlay::FocusMove::Up);
  if (name == "ArrowDown") return ring_.move(overlay::FocusMove::Down);
  if (name == "ArrowLeft") return ring_.move(overlay::FocusMove::Left);
  if (name == "ArrowRight") return ring_.move(overlay::FocusMove::Right);
  if (name == "Enter" || name == "Space") return ring_.activate();
  // A card with its own way back (the options) goes back by it, even over the pause card.
  if (name == "Escape" && ring_.scope() == screens_.card()) {
    if (overlay::Element* back = ring_.scope()->findByAttr("data-act", "back")) return clicks_.dispatch(back);
  }
  // The pause card is the dimmed one; there Escape is the game's, and resumes.
  if (name == "Escape" && !screens_.ui().hasClass("dim") && ring_.scope() == screens_.card()) {
    overlay::Element* back = ring_.scope()->findByAttr("data-act", "menu");
    return back && clicks_.dispatch(back);
  }
  return false;
}

}  // namespace ui
