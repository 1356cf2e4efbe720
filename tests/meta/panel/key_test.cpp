// The player key in the shop: taking one, copying it, and the checks before adopting another.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "meta/model/identity.h"
#include "panel_rig.h"

namespace meta::testing {
namespace {

class Key : public PanelRig {
 protected:
  // A failed assertion in a helper returns from the helper alone, so the test that called it goes
  // on and reports its own failures as well.
  void openKey() {
    panel->open("shop");
    ASSERT_TRUE(click("My key"));
  }
  // The text takes the keyboard's route through the focused field, so the field's own rules, such
  // as capitals and the length limit, apply to it.
  void type(const std::string& text) {
    overlay::Element* field = panel->root->find("lm-keyin");
    ASSERT_NE(field, nullptr);
    ui->focus(field);
    ui->textInput(text);
  }
};

TEST_F(Key, TakingAKeyShowsTheCodeAndStartsASync) {
  start();
  openKey();
  EXPECT_EQ(panel->root->find("lm-keytext"), nullptr);
  ASSERT_TRUE(click("Get my lumora key"));
  EXPECT_TRUE(hasKey(kv));
  ASSERT_FALSE(http.requests.empty());
  // The request is recorded when it is sent. The offline client then fails it, yet the key stays
  // and the view shows its code.
  EXPECT_NE(http.requests.back().url.find("/api/sync"), std::string::npos);
  const overlay::Element* code = panel->root->find("lm-keytext");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->text(), playerCode(playerId(kv)));
  EXPECT_EQ(panel->shopTab, "key");
}

// Hiding the view (as when the window closes) with a key syncs at once, inside the call: when the
// program is closing nothing runs after it. The first sync of an install, which has to make the
// device id first, is sent once the store has made it.
TEST_F(Key, HidingTheViewSendsTheSyncAtOnce) {
  auto syncs = [this] {
    return std::count_if(http.requests.begin(), http.requests.end(),
                         [](const platform::HttpRequest& r) { return r.url.ends_with("/api/sync"); });
  };
  markKey(kv);
  start();
  panel->viewVisible(false);
  tasks.runUntilIdle();
  ASSERT_EQ(syncs(), 1);
  EXPECT_TRUE(isDeviceId(kv.values.at("lumora.device")));
  panel->store->give(Reward::ofGems(5));
  tasks.runUntilIdle();
  panel->viewVisible(false);
  ASSERT_EQ(syncs(), 2) << "sent before anything else runs";
  EXPECT_TRUE(http.requests.back().keepalive);
}

TEST_F(Key, CopyKeyUsesTheClipboardOrFallsBackToSelecting) {
  start();
  markKey(kv);
  openKey();
  ASSERT_TRUE(click("Copy key"));
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard[0], playerCode(playerId(kv)));
  EXPECT_EQ(panel->toasts().back(), "Key copied. Keep it somewhere safe.");
  // The copy callback reads this flag at each call, so it can be turned off after the panel has
  // started. The key's text is then marked as selected instead.
  clipboardWorks = false;
  ASSERT_TRUE(click("Copy key"));
  EXPECT_EQ(panel->toasts().back(), "Key selected: copy it with your device.");
  EXPECT_TRUE(panel->root->find("lm-keytext")->hasClass("selected"));
}

TEST_F(Key, OwnCodeIsRefusedWithoutSendingAnything) {
  start();
  markKey(kv);
  const std::string id = playerId(kv);
  openKey();
  // Opening the view of a device with a key may itself send something. Draining the queue before
  // counting keeps that out of the comparison below.
  tasks.runUntilIdle();
  const std::size_t sent = http.requests.size();
  // Typed in lower case with spaces: still this device's key.
  std::string typed = playerCode(id);
  // The dashes become spaces and the letters small. The cast to unsigned char is needed because
  // tolower is undefined for negative values other than EOF.
  for (char& c : typed) c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  type(typed);
  ASSERT_TRUE(click("Use my key"));
  EXPECT_EQ(panel->toasts().back(), "That is already this device's key.");
  EXPECT_EQ(http.requests.size(), sent);
}

// Ctrl+V and Shift+Insert paste the clipboard into the field, through its filter; Ctrl+A selects
// what is there so that a paste replaces it; the placeholder is dimmer than typed text.
TEST_F(Key, TheFieldPastesSelectsAllAndDimsItsPlaceholder) {
  start();
  openKey();
  type("");
  ui->update(0);
  const overlay::Element* placeholder = ui->root().find("lm-keyin")->findByClass("field-placeholder");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_LT(placeholder->computed().opacity, 0.75f);
  pasteboard = "lum-abcde-fghij\n";
  panel->key("Control", true);
  EXPECT_TRUE(panel->key("v", true)) << "the game never sees the paste";
  panel->key("v", false);
  auto shown = [this] {
    ui->update(0);
    const overlay::Element* text = ui->root().find("lm-keyin")->findByClass("field-text");
    return text ? text->text() : std::string();
  };
  EXPECT_EQ(shown(), "LUM-ABCDE-FGHIJ");
  EXPECT_TRUE(panel->key("a", true));
  panel->key("Control", false);
  pasteboard = "LUM-22222";
  panel->key("Shift", true);
  EXPECT_TRUE(panel->key("Insert", true));
  panel->key("Shift", false);
  EXPECT_EQ(shown(), "LUM-22222") << "the selected key was replaced";
  EXPECT_EQ(ui->root().find("lm-keyin")->findByClass("field-text")->computed().opacity, 1.0f);
  pasteboard.reset();  // an empty clipboard changes nothing
  panel->key("Control", true);
  EXPECT_TRUE(panel->key("v", true));
  EXPECT_EQ(shown(), "LUM-22222");
}

// A right-click on the field opens its menu: Paste, Select all and Copy, usable by the mouse and
// by the keys; Escape closes the menu and leaves the panel open; the game sees none of it.
TEST_F(Key, ARightClickOnTheFieldOpensPasteSelectAllAndCopy) {
  start();
  openKey();
  ui->update(0);
  auto field = [this] { return ui->root().find("lm-keyin"); };
  auto shown = [&] {
    ui->update(0);
    const overlay::Element* text = field()->findByClass("field-text");
    return text ? text->text() : std::string();
  };
  auto rightClick = [&] {
    const overlay::Rect box = field()->box();
    EXPECT_TRUE(panel->pointer(2, true, box.x + 10, box.y + box.h / 2));
    EXPECT_TRUE(panel->pointer(2, false, box.x + 10, box.y + box.h / 2));
    ui->update(0);
  };
  auto item = [this](const std::string& label) { return ui->root().findByText(label); };

  // What the window shows at a point, the overlay painted and composited.
  auto pixel = [this](float x, float y) {
    ui->update(0);
    ui->paint();
    const int w = static_cast<int>(ui->width()), h = static_cast<int>(ui->height());
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(shot);
    ui->composeInto(cr);
    cairo_destroy(cr);
    cairo_surface_flush(shot);
    const unsigned char* p = cairo_image_surface_get_data(shot) +
                             static_cast<int>(y) * cairo_image_surface_get_stride(shot) + static_cast<int>(x) * 4;
    const std::uint32_t rgba =
        (std::uint32_t{p[2]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[0]} << 8) | p[3];
    cairo_surface_destroy(shot);
    return rgba;
  };

  // A right-click elsewhere is not the panel's.
  EXPECT_FALSE(panel->pointer(2, true, 2, 2));
  pasteboard.reset();
  const overlay::Rect at = field()->box();
  const float menuX = at.x + 10 + overlay::ContextMenu::kWidth / 2, menuY = at.y + at.h / 2 + 60;
  const std::uint32_t before = pixel(menuX, menuY);
  rightClick();
  ASSERT_TRUE(panel->keyMenuOpen());
  EXPECT_NE(pixel(menuX, menuY), before) << "the menu shows";
  for (const char* label : {"Paste", "Select all", "Copy"}) ASSERT_NE(item(label), nullptr) << label;
  EXPECT_TRUE(item("Paste")->hasClass("off")) << "nothing to paste";
  EXPECT_TRUE(item("Copy")->hasClass("off")) << "nothing to copy";
  EXPECT_TRUE(panel->key("Escape", true));
  EXPECT_FALSE(panel->keyMenuOpen());
  EXPECT_TRUE(panel->isOpen()) << "Escape closed the menu, not the panel";
  EXPECT_EQ(pixel(menuX, menuY), before) << "the closed menu left its pixels behind";

  // Paste by the mouse: press and release on the item.
  pasteboard = "lum-abcde-fghij";
  rightClick();
  ASSERT_FALSE(item("Paste")->hasClass("off"));
  const overlay::Rect paste = item("Paste")->box();
  EXPECT_TRUE(panel->pointer(0, true, paste.x + 5, paste.y + 5));
  EXPECT_TRUE(panel->pointer(0, false, paste.x + 5, paste.y + 5));
  EXPECT_FALSE(panel->keyMenuOpen());
  EXPECT_EQ(shown(), "LUM-ABCDE-FGHIJ");

  // Copy by the keys: down to it, Enter.
  rightClick();
  panel->key("ArrowDown", true);
  panel->key("ArrowDown", true);
  EXPECT_TRUE(panel->key("Enter", true));
  ASSERT_FALSE(clipboard.empty());
  EXPECT_EQ(clipboard.back(), "LUM-ABCDE-FGHIJ");

  // Select all, then a paste replaces the whole value.
  rightClick();
  panel->key("ArrowDown", true);
  panel->key("Enter", true);
  EXPECT_EQ(ui->focused(), field());
  pasteboard = "LUM-22222";
  rightClick();
  panel->key("Enter", true);
  EXPECT_EQ(shown(), "LUM-22222");
}

TEST_F(Key, TheFieldTakesCapitalsUpToFortyAndEnterUsesTheKey) {
  start();
  openKey();
  type("not a key at all, and much longer than forty characters");
  ui->update(0);
  const overlay::Element* shown = ui->root().find("lm-keyin")->findByClass("field-text");
  ASSERT_NE(shown, nullptr);
  // The typed text is cut after its 40th character, the F that begins the word forty. Typing
  // raises no toast; the check runs when Enter is pressed.
  EXPECT_EQ(shown->text(), "NOT A KEY AT ALL, AND MUCH LONGER THAN F");
  EXPECT_EQ(panel->toasts().size(), 0u);
  EXPECT_TRUE(panel->key("Enter", true));
  EXPECT_EQ(panel->toasts().back(), "That does not look like a lumora key. It starts with LUM-.");
  EXPECT_TRUE(panel->key("a", true)) << "keys typed into the field never reach the game";
}

TEST_F(Key, AnOtherKeyWithTheServerDownSaysSoAndKeepsThePlayer) {
  start();
  openKey();
  type("LUM-ABCDE-FGHJK-MNPQR-STVWX");
  ASSERT_TRUE(click("Use my key"));
  EXPECT_EQ(panel->toasts().front(), "Checking your key…");
  // The click drains the queue, so the failed reply has already arrived and both toasts are there,
  // in the order in which they were raised.
  EXPECT_EQ(panel->toasts().back(), "No connection right now. Try again in a moment.");
  EXPECT_FALSE(hasKey(kv));
  // The id is the code in small letters without its dashes, with lk_ in place of LUM. It must not
  // replace the player while no server has confirmed it.
  EXPECT_FALSE(kv.get("lumora.player").has_value() && *kv.get("lumora.player") == "lk_abcdefghjkmnpqrstvwx");
}

}  // namespace
}  // namespace meta::testing
