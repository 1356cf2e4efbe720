// A single-line text field: the editing model (value, caret, limits, which characters it takes)
// behind an input element of the overlay. The Overlay feeds it typed text and editing keys while
// its element has the focus, and shows the value, a placeholder and a blinking caret.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace overlay {

class Stylesheet;

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, SelectAll };

class TextField {
 public:
  struct Options {
    std::size_t maxLength = 64;                      // in characters
    std::function<bool(char32_t)> accept = {};       // which characters may be typed (all printable when empty)
    std::function<char32_t(char32_t)> mapChar = {};  // e.g. to upper case, applied before `accept`
    std::string placeholder = {};
  };

  TextField() = default;
  explicit TextField(Options options) : options_(std::move(options)) {}

  const std::string& value() const { return value_; }
  // Replaces the value (filtered and cut to the limit like typed text); the caret goes to the end.
  void setValue(std::string_view text);
  // Byte offset of the caret in `value()`.
  std::size_t caret() const { return caret_; }
  const Options& options() const { return options_; }

  // Typed or pasted text at the caret, in place of the whole value when it is selected. Returns
  // whether the value changed; characters refused by the filter or beyond the limit are dropped,
  // and line breaks never enter.
  bool insert(std::string_view utf8);
  // Returns whether the key did anything. SelectAll selects the whole value: typing, pasting,
  // Backspace or Delete then replace it, and moving the caret lets go of the selection.
  bool key(EditKey key);
  bool allSelected() const { return selected_; }

  std::function<void(const std::string&)> onChange;
  std::function<void(const std::string&)> onSubmit;

  // Default looks for the field's parts: ".field-text" (".selected" when all is selected),
  // ".field-placeholder" (dimmed), ".field-caret".
  static void addDefaultStyles(Stylesheet& sheet);

 private:
  std::size_t length() const;
  Options options_;
  std::string value_;
  std::size_t caret_ = 0;
  bool selected_ = false;
};

}  // namespace overlay
