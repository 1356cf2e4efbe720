/*
 * Edits a one-line value held as UTF-8, with the caret as a byte offset that stays on a character
 * boundary. Text enters through insert, which decodes, filters and re-encodes it one character at
 * a time; setValue empties the field and takes the same path. The editing keys step over
 * continuation bytes, so a character is passed or erased whole. The selection covers the whole
 * value or nothing, and is never set on an empty one.
 */
#include "platform/overlay/text_field.h"

#include "platform/overlay/stylesheet.h"

namespace overlay {

namespace {

// Decodes one UTF-8 character at `i`, advancing it; invalid bytes give U+FFFD.
char32_t decode(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // further bytes.
  char32_t c = b0 & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed, so after a cut-off sequence it is decoded as the start
    // of the next character.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

void encode(char32_t c, std::string& out) {
  if (c < 0x80)
    out += static_cast<char>(c);
  else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Counts the bytes that begin a character, as the limit is in characters: C3 A9 counts as one.
std::size_t TextField::length() const {
  std::size_t n = 0;
  for (char c : value_) n += continuation(c) ? 0 : 1;
  return n;
}

void TextField::setValue(std::string_view text) {
  value_.clear();
  caret_ = 0;
  selected_ = false;
  const auto notify = std::move(onChange);
  insert(text);
  onChange = notify;
}

bool TextField::insert(std::string_view utf8) {
  std::string add;
  const std::size_t kept = selected_ ? 0 : length();  // a selected value is replaced
  // With a limit of 64 and 60 characters held, 4 more fit, or 64 when the value is selected; the
  // test keeps the unsigned subtraction from wrapping.
  std::size_t room = options_.maxLength > kept ? options_.maxLength - kept : 0;
  for (std::size_t i = 0; i < utf8.size() && room > 0;) {
    char32_t c = decode(utf8, i);
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) continue;  // controls, line breaks, broken bytes
    if (options_.mapChar) c = options_.mapChar(c);
    if (options_.accept && !options_.accept(c)) continue;
    encode(c, add);
    --room;
  }
  // Leaving before the selection is touched keeps a selected value whole when every character was
  // refused.
  if (add.empty()) return false;
  if (selected_) {
    value_.clear();
    caret_ = 0;
    selected_ = false;
  }
  value_.insert(caret_, add);
  caret_ += add.size();
  if (onChange) onChange(value_);
  return true;
}

bool TextField::key(EditKey key) {
  const std::size_t before = caret_;
  if (selected_ && (key == EditKey::Backspace || key == EditKey::Delete)) {
    value_.clear();
    caret_ = 0;
    selected_ = false;
    if (onChange) onChange(value_);
    return true;
  }
  if (key != EditKey::Enter && key != EditKey::SelectAll && selected_) {
    // Moving the caret lets go of the selection, from its start or its end.
    selected_ = false;
    caret_ = key == EditKey::Left || key == EditKey::Home ? 0 : value_.size();
    // Letting go of the selection counts as handled even if the caret ends where it was.
    return true;
  }
  switch (key) {
    case EditKey::Backspace: {
      if (caret_ == 0) return false;
      // For the bytes 61 C3 A9 with the caret at 3, start goes to 2, then 1, and two bytes are
      // erased.
      std::size_t start = caret_ - 1;
      while (start > 0 && continuation(value_[start])) --start;
      value_.erase(start, caret_ - start);
      caret_ = start;
      if (onChange) onChange(value_);
      return true;
    }
    case EditKey::Delete: {
      if (caret_ >= value_.size()) return false;
      std::size_t end = caret_ + 1;
      while (end < value_.size() && continuation(value_[end])) ++end;
      value_.erase(caret_, end - caret_);
      if (onChange) onChange(value_);
      return true;
    }
    case EditKey::Left:
      while (caret_ > 0 && continuation(value_[--caret_])) {
      }
      break;
    case EditKey::Right:
      if (caret_ < value_.size())
        while (++caret_ < value_.size() && continuation(value_[caret_])) {
        }
      break;
    case EditKey::Home: caret_ = 0; break;
    case EditKey::End: caret_ = value_.size(); break;
    case EditKey::Enter:
      if (onSubmit) onSubmit(value_);
      return static_cast<bool>(onSubmit);
    case EditKey::SelectAll: selected_ = !value_.empty(); return selected_;
  }
  return caret_ != before;
}

void TextField::addDefaultStyles(Stylesheet& sheet) {
  // Clipping goes with the unwrapped text below: a value wider than the field is cut at its edge.
  sheet.add(".field", Style().row().alignItems(Align::Center).clip(true));
  sheet.add(".field-text", Style().textWrap(false));
  sheet.add(".field-text.selected", Style().bg("#3a6fd6").radius(3));
  sheet.add(".field-placeholder", Style().textWrap(false).opacity(0.5f));
  sheet.add(".field-caret", Style().absolute().width(2).top(pct(15)).bottom(pct(15)).bg("#ffffff").animation(
                                {1.0f, Easing::cubic(1, 0, 0, 1), 1.0f, 0.0f}));
}

}  // namespace overlay
