// The services other parts use: toasts, the blocking notice, sharing a win and the block of the
// maker's other games; and the player key: copying it, selecting it, and adopting another
// device's key from the key field.
#include <cairo.h>

#include <cmath>

#include "meta/model/identity.h"
#include "meta/panel/controls.h"
#include "meta/panel/meta_panel.h"
#include "meta/panel/share_link.h"

namespace meta {

using overlay::el;
using overlay::ElementPtr;

namespace {

// More than the 27 characters of the placeholder's key shape, which leaves 13 for stray blanks or
// other extras in a pasted key.
constexpr std::size_t kKeyFieldLength = 40;

// Refuses code points below the space and those beyond ASCII.
bool keyChar(char32_t c) { return c < 0x80 && c >= 0x20; }

// Maps a to z by their offset and leaves digits, dashes and the rest as they are.
char32_t upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The notice's spinner: a 4 px ring with its top quarter gold, one turn per second.
overlay::PaintFn spinner(const platform::Clock& clock) {
  // The paint function holds the clock by reference, so the clock has to outlive the element that
  // is painted with it.
  return [&clock](cairo_t* cr, float w, float h) {
    // Taking off half the 4 px line keeps the stroke inside the box: a 36 px box gives radius 16,
    // with the outer edge at 18.
    const double r = std::min(w, h) / 2 - 2;
    // The fraction of the current second becomes an angle: 1250 ms leaves 0.25, a quarter turn.
    const double turn = std::fmod(clock.monotonicMs() / 1000.0, 1.0) * 2 * M_PI;
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 0xd1 / 255.0, 0x66 / 255.0);
    // Cairo's y axis points down, so at turn 0 the arc from -135 to -45 degrees is the top
    // quarter. Both ends move with `turn`, which keeps its length.
    cairo_arc(cr, w / 2, h / 2, r, turn - 3 * M_PI / 4, turn - M_PI / 4);
    cairo_stroke(cr);
  };
}

}  // namespace

void MetaPanel::toast(const std::string& text) { toasts_.toast(text); }

void MetaPanel::notice(const std::string& text) {
  auto spin = el("div", {.cls = "lm-spin"});
  spin->setPaint(spinner(deps_.clock));
  // Above everything, the splash included: the last child of the interface's root.
  notice_ = &deps_.overlay.root().append(
      el("div", {.id = "lm-notice"}, std::move(spin), el("div", {.cls = "lm-msg", .text = text}),
         el("div", {.cls = "lm-safe", .text = "This takes a few seconds. Your progress is safe."})));
}

// The text is not the label: it travels as the argument of the "share" action, to become the start
// of the message.
ElementPtr MetaPanel::shareButton(const std::string& text) {
  return withAction(el("button", {.cls = "lm-share"}, sendIcon(), el("span", {.text = "Challenge a friend"})), "share",
                    text);
}

void MetaPanel::share(const std::string& text) {
  const std::string message = text + " " + gamePageLink(deps_.serverBase, h.game);
  if (deps_.copyText) deps_.copyText(message);  // a clipboard that refuses does not stop sharing
  openLink(sharePageAddress(deps_.sharePage, message));
  toast("Link copied too, so you can paste it anywhere.");
}

void MetaPanel::openLink(const std::string& address) {
  if (deps_.openLink) deps_.openLink(address);
}

ElementPtr MetaPanel::moreGames() {
  auto block = el("div", {.cls = "lm-more"});
  for (const MoreGame& g : kMoreGames)
    block->append(
        withAction(el("button", {.cls = "lm-game", .text = std::string(g.label)}), "more", std::string(g.id)));
  return block;
}

// Built on the first call and handed out again afterwards, so what has been typed outlasts the
// element trees that are rebuilt around it. Enter in the field runs useKey().
std::shared_ptr<overlay::TextField> MetaPanel::keyField() {
  if (!keyField_) {
    keyField_ =
        std::make_shared<overlay::TextField>(overlay::TextField::Options{.maxLength = kKeyFieldLength,
                                                                         .accept = keyChar,
                                                                         .mapChar = upper,
                                                                         .placeholder = "LUM-XXXXX-XXXXX-XXXXX-XXXXX"});
    keyField_->onSubmit = [this](const std::string&) { useKey(); };
  }
  return keyField_;
}

bool MetaPanel::key(const std::string& name, bool down) {
  if (name == "Control") control_ = down;
  if (name == "Shift") shift_ = down;
  // The key field's menu, while it is open, takes every key (Escape closes it, not the panel).
  if (keyMenuOpen()) {
    if (down) keyMenu_->key(name);
    return true;
  }
  overlay::Element* focused = deps_.overlay.focused();
  if (focused && focused->id() == "lm-keyin") {
    // The key is pasted as a whole (Ctrl+V, Shift+Insert), or selected to type over (Ctrl+A).
    if (down && ((control_ && name == "v") || (shift_ && name == "Insert"))) {
      if (const auto text = deps_.pasteText ? deps_.pasteText() : std::nullopt) deps_.overlay.textInput(*text);
      return true;
    }
    if (down && control_ && name == "a") {
      deps_.overlay.editKey(overlay::EditKey::SelectAll);
      return true;
    }
    static const std::pair<const char*, overlay::EditKey> kEdit[] = {
        {"Backspace", overlay::EditKey::Backspace}, {"Delete", overlay::EditKey::Delete},
        {"ArrowLeft", overlay::EditKey::Left},      {"ArrowRight", overlay::EditKey::Right},
        {"Home", overlay::EditKey::Home},           {"End", overlay::EditKey::End},
        {"Enter", overlay::EditKey::Enter},
    };
    if (down)
      for (const auto& [n, k] : kEdit)
        if (name == n) deps_.overlay.editKey(k);
    if (!(down && name == "Escape")) return true;  // the game never sees keys typed into the field
  }
  if (!isOpen()) return false;
  if (down && name == "Escape") close();
  // The focus keys move the game's focus ring over the open view, as over a card.
  for (const char* focusKey : {"Tab", "Shift", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Enter", "Space"})
    if (name == focusKey) return false;
  return true;  // the race waits under the open panel
}

void MetaPanel::copyKey() {
  if (!deps_.store) return;
  const std::string code = playerCode(playerId(*deps_.store));
  // A missing clipboard function and one that reports failure end the same way: the key is marked
  // on screen to be copied by hand.
  if (deps_.copyText && deps_.copyText(code))
    toast("Key copied. Keep it somewhere safe.");
  else
    selectKey();
}

void MetaPanel::selectKey() {
  // There is something to select only while the key is on screen, so a missing tree, a missing
  // element or a hidden one ends the call quietly.
  overlay::Element* code = root ? root->find("lm-keytext") : nullptr;
  if (!code || code->hidden()) return;
  code->addClass("selected");
  toast("Key selected: copy it with your device.");
}

void MetaPanel::useKey() {
  overlay::Element* field = root ? root->find("lm-keyin") : nullptr;
  if (!field || field->hidden() || !deps_.store) return;
  const auto id = parsePlayerCode(keyField()->value());
  if (!id) {
    toast("That does not look like a lumora key. It starts with LUM-.");
    return;
  }
  platform::KeyValueStore& kv = *deps_.store;
  // hasKey() is asked first, so playerId() is not called here for a store without a key.
  if (hasKey(kv) && *id == playerId(kv)) {
    toast("That is already this device's key.");
    return;
  }
  toast("Checking your key…");
  // The answer may come after the panel is gone. The weak pointer is therefore tested before any
  // member is touched through `this`.
  sync({.join = *id}, [this, alive = std::weak_ptr<bool>(alive_)](SyncResult result) {
    if (alive.expired()) return;
    if (result == SyncResult::unknown) {
      toast("That key was not found. Check it and try again.");
    } else if (result == SyncResult::offline) {
      toast("No connection right now. Try again in a moment.");
    } else {
      toast("Welcome back! Your things from that key are here.");
      keyField()->setValue("");
      // Chosen before open(), so that the shop comes up on the key's sub-view.
      shopTab = "key";
      open("shop");
    }
  });
}

}  // namespace meta
