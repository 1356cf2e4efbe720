// The single-line text field: editing rules, and the field inside the overlay.
#include <functional>

#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

// The caret is a byte offset, but each edit moves or removes a whole UTF-8 character. The text
// starts at 4 + 4 + 2 = 10 bytes; Backspace takes the two of "é", and Left steps over the four of
// the flag, from 8 to 4.
TEST(TextFieldModel, EditsByCharacterNotByte) {
  TextField f;
  EXPECT_TRUE(f.insert("Kart🏁é"));
  EXPECT_EQ(f.caret(), f.value().size());
  EXPECT_TRUE(f.key(EditKey::Backspace));
  EXPECT_EQ(f.value(), "Kart🏁");
  EXPECT_TRUE(f.key(EditKey::Left));
  EXPECT_EQ(f.caret(), 4u);
  f.insert("s");
  EXPECT_EQ(f.value(), "Karts🏁");
  EXPECT_TRUE(f.key(EditKey::Delete));
  EXPECT_EQ(f.value(), "Karts");
  // Keys return false when they have nothing to do: Delete at the end here, then Backspace and
  // Left at the start.
  EXPECT_FALSE(f.key(EditKey::Delete));
  f.key(EditKey::Home);
  EXPECT_FALSE(f.key(EditKey::Backspace));
  EXPECT_FALSE(f.key(EditKey::Left));
  f.key(EditKey::End);
  EXPECT_EQ(f.caret(), 5u);
}

TEST(TextFieldModel, FiltersLimitsAndDropsControls) {
  // `mapChar` has to run before `accept`, which would refuse lower case. From "ab12-\ncd 34 ef"
  // the field takes A, B, 1, 2, -, C, D and 3, reaching its limit of 8 before the 4.
  TextField key({.maxLength = 8,
                 .accept = [](char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; },
                 .mapChar = [](char32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; },
                 .placeholder = "XXXX-XXXX"});
  int changes = 0;
  key.onChange = [&](const std::string&) { ++changes; };
  EXPECT_TRUE(key.insert("ab12-\ncd 34 ef"));
  EXPECT_EQ(key.value(), "AB12-CD3");  // lower case raised, space and newline dropped, cut at 8
  EXPECT_FALSE(key.insert("Z"));
  EXPECT_FALSE(key.insert("\xff\xfe"));  // broken bytes never enter
  // One insert of many characters reports one change, and refused inserts report none.
  EXPECT_EQ(changes, 1);
  std::string submitted;
  key.onSubmit = [&](const std::string& v) { submitted = v; };
  EXPECT_TRUE(key.key(EditKey::Enter));
  EXPECT_EQ(submitted, "AB12-CD3");
  // Setting the value directly goes through the same mapping as typing.
  key.setValue("zz");
  EXPECT_EQ(key.value(), "ZZ");
}

TEST(TextFieldModel, SelectAllIsReplacedOrLetGo) {
  struct Case {
    const char* what;
    std::function<void(TextField&)> then;
    const char* value;
    std::size_t caret;
  };
  // The field starts full, so the paste case also shows that selected text does not count towards
  // the limit: its six characters make room for the first six of nine. A wholly refused insert
  // must not delete the selection first.
  const Case cases[] = {
      {"typing replaces it", [](TextField& f) { f.insert("XY"); }, "XY", 2},
      {"a paste over the limit is cut", [](TextField& f) { f.insert("123456789"); }, "123456", 6},
      {"Backspace clears it", [](TextField& f) { f.key(EditKey::Backspace); }, "", 0},
      {"Delete clears it", [](TextField& f) { f.key(EditKey::Delete); }, "", 0},
      {"Left lets go at the start", [](TextField& f) { f.key(EditKey::Left); }, "LUMKEY", 0},
      {"End lets go at the end", [](TextField& f) { f.key(EditKey::End); }, "LUMKEY", 6},
      {"a refused character keeps it", [](TextField& f) { f.insert("\n"); }, "LUMKEY", 6},
  };
  for (const Case& c : cases) {
    TextField f({.maxLength = 6});
    f.insert("LUMKEY");
    ASSERT_TRUE(f.key(EditKey::SelectAll));
    c.then(f);
    EXPECT_EQ(f.value(), c.value) << c.what;
    EXPECT_EQ(f.caret(), c.caret) << c.what;
  }
  // With no text there is nothing to select, so the key reports false and no selection is left
  // behind.
  TextField empty;
  EXPECT_FALSE(empty.key(EditKey::SelectAll));
  EXPECT_FALSE(empty.allSelected());
  TextField after({.maxLength = 6});
  after.insert("AB");
  after.key(EditKey::SelectAll);
  after.key(EditKey::Right);
  after.insert("C");  // no longer selected: typed after it
  EXPECT_EQ(after.value(), "ABC");
}

class FieldInOverlay : public OverlayTest {};

TEST_F(FieldInOverlay, ClickFocusesTypingShowsAndCaretFollows) {
  TextField::addDefaultStyles(sheet);
  make(400, 200);
  // The host is 40 tall with 10 of padding at each side: a press at y 20 lands in it, one at y 60
  // misses it.
  auto& host = add(el("div", {.id = "key", .style = Style().size(300, 40).padding({0, 10}).font(18)}));
  add(el("div", {.id = "elsewhere", .style = Style().size(300, 40)}));
  auto field = std::make_shared<TextField>(TextField::Options{.placeholder = "Enter your key"});
  ui->bindField(host, field);
  frame(0);
  EXPECT_NE(host.findByText("Enter your key"), nullptr);
  EXPECT_EQ(ui->focused(), nullptr);

  ui->textInput("ignored");  // nothing has the focus
  EXPECT_TRUE(field->value().empty());

  ui->pointerDown(50, 20);
  ui->pointerUp(50, 20);
  EXPECT_EQ(ui->focused(), &host);
  ui->textInput("AB");
  frame(0.1);
  frame(0.2);
  EXPECT_NE(host.findByText("AB"), nullptr);
  const Element* caret = host.findByClass("field-caret");
  ASSERT_NE(caret, nullptr);
  EXPECT_FALSE(caret->hidden());
  // Keep the number itself, since `caret` points at the live element, whose box moves in later
  // frames.
  const float afterTwo = caret->box().x;
  ui->editKey(EditKey::Left);
  frame(0.3);
  frame(0.4);
  EXPECT_LT(caret->box().x, afterTwo);
  // After Left the caret stands between A and B, so it must still be right of the text's start,
  // which is the host's left edge plus its padding.
  EXPECT_GT(caret->box().x, host.box().x + 10);

  // Clicking elsewhere takes the focus away; the value stays.
  ui->pointerDown(50, 60);
  // The press alone takes the focus away, without a release. The caret element is hidden rather
  // than removed, so the pointer found earlier can still be checked.
  frame(0.5);
  EXPECT_EQ(ui->focused(), nullptr);
  EXPECT_TRUE(caret->hidden());
  EXPECT_EQ(field->value(), "AB");
}

}  // namespace
}  // namespace overlay::testing
