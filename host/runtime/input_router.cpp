#include "host/runtime/input_router.h"

#include <utility>

namespace host {

void InputRouter::key(const std::string& name, bool down, bool repeat) {
  // The open meta panel and its key field take keys before the game.
  if (t_.panel.key(name, down)) return;
  if (down && t_.overlay.focused()) {
    // A focused text field takes the editing keys; everything else still reaches the game.
    static const std::pair<const char*, overlay::EditKey> kEdit[] = {
        {"Backspace", overlay::EditKey::Backspace}, {"Delete", overlay::EditKey::Delete},
        {"ArrowLeft", overlay::EditKey::Left},      {"ArrowRight", overlay::EditKey::Right},
        {"Home", overlay::EditKey::Home},           {"End", overlay::EditKey::End},
    };
    for (const auto& [n, k] : kEdit)
      if (name == n && t_.overlay.editKey(k)) return;
  }
  // A binding waiting in the options takes the next key.
  if (down && !repeat && t_.presentation.options().captureKey(name)) return;
  // The party's join card seats the keyboard and changes its karts.
  if (!repeat && t_.presentation.party().key(name, down)) return;
  if (t_.input.key(name, down)) return;
  if (t_.panel.isOpen()) return;  // the race waits under the open panel
  if (down)
    t_.game.keyDown(name, repeat);
  else
    t_.game.keyUp(name);
}

void InputRouter::text(const std::string& utf8) {
  if (t_.overlay.focused()) t_.overlay.textInput(utf8);
}

void InputRouter::pointer(const platform::PointerEvent& raw) {
  ui::Presentation& pres = t_.presentation;
  platform::PointerEvent e = raw;  // in the interface's pixels, which the player's scale enlarges
  e.x /= t_.uiScale;
  e.y /= t_.uiScale;
  pointerX_ = e.x;
  pointerY_ = e.y;
  const int id = e.touch ? static_cast<int>(e.id & 0x7fffffff) + 1 : 0;
  // The panel's key field has a menu of its own on the right button, which then takes the mouse.
  const bool press = e.phase == platform::PointerPhase::Down;
  if (!e.touch && (press || e.phase == platform::PointerPhase::Up) && t_.panel.pointer(e.button, press, e.x, e.y))
    return;
  if (!e.touch && e.button != 0 && e.phase != platform::PointerPhase::Move) return;
  if (e.phase == platform::PointerPhase::Down) t_.input.pointerUsed();
  switch (e.phase) {
    case platform::PointerPhase::Down: pres.pointerDown(id, e.x, e.y); break;
    case platform::PointerPhase::Up: pres.pointerUp(id, e.x, e.y); break;
    case platform::PointerPhase::Move: pres.pointerMove(id, e.x, e.y); break;
    case platform::PointerPhase::Cancel: pres.pointerCancel(id); break;
    case platform::PointerPhase::Leave: pres.pointerCancel(id); break;
  }
}

void InputRouter::wheel(float, float dy) {
  constexpr float kLinePx = 48;  // one notch of the wheel
  t_.overlay.wheel(pointerX_, pointerY_, -dy * kLinePx);
}

void InputRouter::pad(const platform::PadEvent& e) {
  // A player who plugs a controller in (or loses one) sees that the game noticed.
  if (e.kind == platform::PadEvent::Kind::Added) t_.panel.toast("Controller connected");
  if (e.kind == platform::PadEvent::Kind::Removed) t_.panel.toast("Controller disconnected");
  race::Game& game = t_.game;
  // A binding waiting in the options takes the next button.
  if (e.kind == platform::PadEvent::Kind::Control && e.down && t_.presentation.options().captureControl(e.control))
    return;
  // The party's join card seats each controller by its id.
  if (e.kind == platform::PadEvent::Kind::Control && t_.presentation.party().pad(e.control, e.down, e.pad)) return;
  t_.input.pad(e, [this](const std::string& name, bool down) { key(name, down, false); },
               {[&game, id = e.pad](const std::string& c, bool down) { game.padControl(c, down, id); },
                [&game, id = e.pad](const std::string& a, float v) { game.padAxis(a, v, id); }});
  // A party racer's seat waits for a controller while its own is gone.
  if (e.kind == platform::PadEvent::Kind::Added) game.padPlugged(e.pad);
  if (e.kind == platform::PadEvent::Kind::Removed) game.padUnplugged(e.pad);
}

void InputRouter::focus(bool focused) {
  if (!focused) t_.presentation.releaseAll();
  t_.game.onFocus(focused);
}

void InputRouter::visibility(bool visible) {
  if (!visible) t_.presentation.releaseAll();
  t_.panel.viewVisible(visible);
  t_.game.onVisibility(visible);
}

}  // namespace host
