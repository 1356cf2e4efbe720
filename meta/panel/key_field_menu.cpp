// The key field's own menu: a right-click on the field gives it the focus and opens Paste, Select
// all and Copy beside the pointer, on the panel's layer. Paste takes the clipboard's text as Ctrl+V
// does, Select all selects the value as Ctrl+A does, Copy puts the value on the clipboard. An item
// with nothing to work on (an empty clipboard, an empty field) is shown dimmed.
#include "meta/panel/meta_panel.h"

namespace meta {

namespace {

constexpr const char* kKeyField = "lm-keyin";

}  // namespace

bool MetaPanel::pointer(int button, bool down, float x, float y) {
  if (!keyMenu_) keyMenu_ = std::make_unique<overlay::ContextMenu>(deps_.overlay, deps_.layer);
  if (keyMenu_->isOpen()) return keyMenu_->pointer(down, x, y);
  if (button != 2 || !down || !root) return false;
  overlay::Element* hit = deps_.overlay.hitTest(x, y);
  overlay::Element* field = hit ? hit->closest([](const overlay::Element& e) { return e.id() == kKeyField; }) : nullptr;
  if (!field) return false;
  openKeyMenu(*field, x, y);
  return true;
}

void MetaPanel::openKeyMenu(overlay::Element& field, float x, float y) {
  deps_.overlay.focus(&field);
  // Each item finds the field again when picked: the view may have been rebuilt since.
  auto withField = [this](auto fn) {
    return [this, fn] {
      overlay::Element* now = root ? root->find(kKeyField) : nullptr;
      if (!now || now->hidden()) return;
      deps_.overlay.focus(now);
      fn();
    };
  };
  const auto clip = deps_.pasteText ? deps_.pasteText() : std::nullopt;
  const bool hasValue = !keyField()->value().empty();
  keyMenu_->open(x, y,
                 {{"Paste", withField([this] {
                     if (const auto text = deps_.pasteText ? deps_.pasteText() : std::nullopt)
                       deps_.overlay.textInput(*text);
                   }),
                   clip.has_value() && !clip->empty()},
                  {"Select all", withField([this] { deps_.overlay.editKey(overlay::EditKey::SelectAll); }), hasValue},
                  {"Copy", withField([this] { deps_.copyText(keyField()->value()); }),
                   hasValue && static_cast<bool>(deps_.copyText)}});
}

bool MetaPanel::keyMenuOpen() const { return keyMenu_ && keyMenu_->isOpen(); }

}  // namespace meta
