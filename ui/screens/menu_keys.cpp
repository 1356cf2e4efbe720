#include "ui/screens/menu_keys.h"

#include "platform/overlay/click_dispatcher.h"
#include "race/game.h"
#include "ui/screens/screen_view.h"

namespace ui {

MenuKeys::MenuKeys(ScreenView& screens, overlay::ClickDispatcher& clicks)
    : screens_(screens), clicks_(clicks), ring_(clicks) {}

bool MenuKeys::active(race::Phase phase) {
  const bool cardPhase = phase == race::Phase::menu || phase == race::Phase::paused || phase == race::Phase::done;
  overlay::Element* card = cardPhase && !screens_.ui().hasClass("hidden") ? screens_.card() : nullptr;
  ring_.setScope(card);
  return card && !ring_.focusable().empty();
}

bool MenuKeys::key(const std::string& name, bool down, race::Phase phase) {
  if (name == "Shift") shift_ = down;
  if (!down || !active(phase)) return false;
  if (name == "Tab") return ring_.step(shift_);
  if (name == "ArrowUp") return ring_.move(overlay::FocusMove::Up);
  if (name == "ArrowDown") return ring_.move(overlay::FocusMove::Down);
  if (name == "ArrowLeft") return ring_.move(overlay::FocusMove::Left);
  if (name == "ArrowRight") return ring_.move(overlay::FocusMove::Right);
  if (name == "Enter" || name == "Space") return ring_.activate();
  if (name == "Escape" && phase != race::Phase::paused) {
    overlay::Element* back = ring_.scope()->findByAttr("data-act", "menu");
    return back && clicks_.dispatch(back);
  }
  return false;
}

}  // namespace ui
