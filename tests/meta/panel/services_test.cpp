// Toasts, the notice and sharing.
#include "meta/panel/share_link.h"
#include "panel_rig.h"

namespace meta::testing {
namespace {

class Services : public PanelRig {};

// The steps close in on both moments: at 2599 ms the toast is whole and at 2601 it is fading; at
// 3098 ms all three are still there and at 3101 they are gone.
TEST_F(Services, FourToastsLeaveTheLastThreeThatFadeAndGo) {
  start();
  for (const char* t : {"one", "two", "three", "four"}) panel->toast(t);
  EXPECT_EQ(panel->toasts(), (std::deque<std::string>{"two", "three", "four"}));
  overlay::Element* box = ui->root().find("lm-toasts");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->children().size(), 3u);
  advance(2599);
  EXPECT_FALSE(box->children().back()->hasClass("out"));
  advance(2);
  EXPECT_TRUE(box->children().back()->hasClass("out"));
  advance(497);
  EXPECT_EQ(box->children().size(), 3u);
  advance(3);
  EXPECT_TRUE(box->children().empty());
  EXPECT_EQ(ui->root().find("lm-toasts"), box) << "the container stays";
}

// A store that cannot be used (here: unreadable at start, then refusing writes) is told once per
// run; the next save after it recovers keeps the stored record and all earned meanwhile.
TEST_F(Services, ProgressThatCannotBeSavedIsToldOnceAndKeptOnceTheStoreRecovers) {
  // The record holds 500 gems, but reading fails when the panel starts, so the panel begins
  // without knowing of them.
  kv.values["lumora.lm.skidlark"] = R"({"v":1,"gems":500})";
  kv.failing = true;
  start();
  tasks.runUntilIdle();
  EXPECT_EQ(panel->toasts(), std::deque<std::string>{"Progress can't be saved on this computer right now"});
  kv.failing = false;
  // Reads work again and writes do not, so the gems given next can only be kept in memory. Two
  // refused saves follow, and neither may add a second toast.
  kv.readOnly = true;
  panel->store->give(Reward::ofGems(10));
  tasks.runUntilIdle();
  panel->store->give(Reward::ofGems(5));
  tasks.runUntilIdle();
  EXPECT_EQ(panel->toasts().size(), 1u);
  EXPECT_TRUE(panel->store->failing());
  kv.readOnly = false;
  panel->store->give(Reward::ofGems(1));
  tasks.runUntilIdle();
  EXPECT_FALSE(panel->store->failing());
  // The recovering save has to join both sides: 500 stored, plus 10 and 5 earned while writes were
  // refused, plus the 1 that triggers it, makes 516. Writing only what was in memory would lose
  // the 500.
  EXPECT_EQ(parsePlayerState(kv.values.at("lumora.lm.skidlark")).gems, 516);
  EXPECT_EQ(panel->store->s.gems, 516);
  EXPECT_EQ(panel->toasts().size(), 1u);
}

TEST_F(Services, ToastsFillTheirColumnNearTheTopCentre) {
  start();
  panel->toast("+10 gems");
  panel->toast("Not enough gems yet. Claim your daily gift and season rewards.");
  // The column is min(92 % of the window, 460) wide; every toast takes all of it.
  for (const auto& [width, column] : {std::pair{1280.0f, 460.0f}, std::pair{400.0f, 368.0f}}) {
    // At 1280 wide, 92 % is 1177.6, so the limit of 460 holds and the column starts at 410. At 400
    // wide, 92 % is 368, which is under the limit, and the column starts at 16. One short and one
    // long toast show that the text does not set the width.
    ui->setViewport(width, 720, 1);
    ui->update(0);
    const overlay::Element* box = ui->root().find("lm-toasts");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->box().w, column);
    EXPECT_FLOAT_EQ(box->box().x, (width - column) / 2);
    EXPECT_FLOAT_EQ(box->box().y, 12);
    for (const auto& toast : box->children()) {
      EXPECT_FLOAT_EQ(toast->box().w, column) << toast->text();
      EXPECT_FLOAT_EQ(toast->box().x, box->box().x) << toast->text();
    }
  }
}

TEST_F(Services, ToastMarkupShowsLiterally) {
  start();
  panel->toast("<b>bold</b> & <i>");
  const overlay::Element* t = ui->root().findByClass("lm-toast");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text(), "<b>bold</b> & <i>");
  // A single span means the text was not split into styled runs at the tags.
  ASSERT_EQ(t->spans().size(), 1u);
}

TEST_F(Services, SharingCopiesTheBoastWithTheLinkAndOpensTheSharePage) {
  start();
  const std::string text = "I won Night Ring in skidlark, the free 3D kart racer. Can you beat me?";
  auto button = panel->shareButton(text);
  EXPECT_TRUE(button->hasClass("lm-share"));
  EXPECT_NE(button->findByText("Challenge a friend"), nullptr);
  // click() searches the overlay's tree, so the button has to be in it first. The move gives it
  // away, which is why it is checked before this.
  ui->root().append(std::move(button));
  ASSERT_TRUE(click("Challenge a friend"));
  // The link is the rig's `serverBase` followed by the game's name from its MetaInit.
  const std::string message = text + " https://game.example.test/skidlark/";
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard[0], message);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://share.example.test/?text=" + encodeUriComponent(message));
  EXPECT_EQ(panel->toasts().back(), "Link copied too, so you can paste it anywhere.");
  clipboardWorks = false;
  panel->share(text);
  EXPECT_EQ(opened.size(), 2u) << "a refusing clipboard does not stop sharing";
}

TEST_F(Services, UriComponentsEncodeLikeTheWeb) {
  // The space becomes %20 and not a plus sign, and é becomes two escapes because its two UTF-8
  // bytes, C3 and A9, are encoded one by one.
  EXPECT_EQ(encodeUriComponent("I won! A-b_c.d~*'() ?&=/é"), "I%20won!%20A-b_c.d~*'()%20%3F%26%3D%2F%C3%A9");
}

TEST_F(Services, TheNoticeLiesAboveEverythingAndStays) {
  start();
  // Added after the panel's own layer, so it would cover a notice placed inside that layer. The
  // notice has to come after it as the root's last child.
  ui->root().append(overlay::el("div", {.id = "splash"}));
  panel->notice("Updating skidlark to version 0.2.0…");
  overlay::Element& top = *ui->root().children().back();
  EXPECT_EQ(top.id(), "lm-notice");
  EXPECT_NE(top.findByText("Updating skidlark to version 0.2.0…"), nullptr);
  EXPECT_NE(top.findByText("This takes a few seconds. Your progress is safe."), nullptr);
  // A minute is far beyond the three seconds or so after which a toast is gone.
  advance(60000);
  EXPECT_EQ(ui->root().children().back()->id(), "lm-notice");
}

TEST_F(Services, ResultListsAreMarkedOnceAndGetNoBoast) {
  start();
  // The list sits beside the panel's layer, not in it, as a list from the game's own screens
  // would, so paint() has to find it from the root.
  overlay::Element& list = ui->root().append(overlay::el("div", {.cls = "results"}));
  panel->paint();
  EXPECT_TRUE(list.hasAttr("data-lm-more"));
  EXPECT_EQ(list.findByClass("lm-share"), nullptr);
}

}  // namespace
}  // namespace meta::testing
