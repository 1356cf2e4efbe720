// Hit testing and the click dispatcher: innermost action element, pass-through layers, hidden
// elements, transformed elements and the pressed state.
#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

// Checks the two steps from a point to an action: hitTest() picks the topmost innermost element
// that takes input, and the dispatcher walks up from it to an element carrying a registered
// attribute. The fixture registers handlers that append to a log, so a test compares the log to
// see which handler ran, for which value and in what order. A frame must run before each hit test
// that follows a change, as hits use the laid-out boxes.
class Pointer : public OverlayTest {
 protected:
  std::vector<std::string> log;
  void SetUp() override {
    // Comes first because ui is null until make() has run.
    make(400, 300);
    // The order of this list is the precedence when one element carries several of these
    // attributes.
    ui->clicks().on({"data-kart", "data-diff", "data-track", "data-act"},
                    [this](Element& e, const std::string& attr) { log.push_back(attr + "=" + e.attr(attr)); });
    ui->clicks().on({"data-lm"}, [this](Element& e, const std::string&) {
      log.push_back("lm:" + e.attr("data-lm") + ":" + e.attr("data-arg"));
    });
  }
};

TEST_F(Pointer, InnermostActionElementTakesTheClick) {
  // A kart button holding a portrait and a name, inside a card that carries an action too.
  add(el(
      "div", {.id = "card", .attrs = {{"data-act", "menu"}}, .style = Style().absolute().left(0).top(0).size(400, 300)},
      el("button",
         {.id = "kt", .attrs = {{"data-kart", "kart-zap"}}, .style = Style().absolute().left(10).top(10).size(80, 100)},
         el("img", {.id = "pic", .style = Style().size(80, 80)}),
         el("span", {.id = "name", .style = Style().height(20)}))));
  frame();
  // The hit is the portrait itself though it has no action; finding the button is left to
  // dispatch().
  EXPECT_EQ(ui->hitTest(40, 40), ui->root().find("pic"));
  ui->clicks().dispatch(ui->hitTest(40, 40));    // the portrait
  // The name lies below the 80-high portrait, from y = 90 to 110.
  ui->clicks().dispatch(ui->hitTest(40, 100));   // the name
  ui->clicks().dispatch(ui->hitTest(200, 200));  // the card itself
  EXPECT_EQ(log, (std::vector<std::string>{"data-kart=kart-zap", "data-kart=kart-zap", "data-act=menu"}));
}

TEST_F(Pointer, FirstRegisteredAttributeWinsAndMetaButtonsGoToTheirOwnHandler) {
  add(el("button",
         {.id = "both", .attrs = {{"data-act", "pick"}, {"data-kart", "kart-oobi"}}, .style = Style().size(100, 40)}));
  add(el("button",
         {.id = "meta", .attrs = {{"data-lm", "claim"}, {"data-arg", "2:f"}}, .style = Style().size(100, 40)}));
  add(el("div", {.id = "plain", .style = Style().size(100, 40)}));
  frame();
  // The three elements are stacked 40 high, so y = 20, 60 and 100 are their middles. The first
  // lists data-act before data-kart, yet data-kart wins by registration order.
  EXPECT_TRUE(ui->clicks().dispatch(ui->hitTest(50, 20)));
  EXPECT_TRUE(ui->clicks().dispatch(ui->hitTest(50, 60)));
  // False tells the caller that neither the element nor an ancestor had an action; a null hit, as
  // from a click on empty space, gives the same answer.
  EXPECT_FALSE(ui->clicks().dispatch(ui->hitTest(50, 100)));
  EXPECT_FALSE(ui->clicks().dispatch(nullptr));
  EXPECT_EQ(log, (std::vector<std::string>{"data-kart=kart-oobi", "lm:claim:2:f"}));
}

TEST_F(Pointer, PassThroughAndHiddenElementsAreNotHit) {
  add(el("button",
         {.id = "under", .attrs = {{"data-act", "pause"}}, .style = Style().absolute().left(0).top(0).size(100, 100)}));
  // A full-window HUD above it that lets input through, with one button that takes it again.
  auto& hud =
      add(el("div", {.id = "hud", .style = Style().absolute().left(0).top(0).size(400, 300).passThrough()},
             el("span", {.id = "label", .text = "LAP", .style = Style().absolute().left(0).top(0).size(100, 100)}),
             el("button", {.id = "item",
                           .attrs = {{"data-act", "item"}},
                           .style = Style().absolute().left(200).top(0).size(50, 50).pointerEvents(true)})));
  auto& cover = add(el("div", {.id = "cover", .style = Style().absolute().left(0).top(0).size(400, 300)}));
  cover.setHidden(true);
  frame();
  // The label lies on top at this point but inherits pass-through from the HUD, so the hit falls
  // to the button beneath.
  EXPECT_EQ(ui->hitTest(50, 50), ui->root().find("under"));
  EXPECT_EQ(ui->hitTest(220, 20), hud.find("item"));
  // With only pass-through elements here the result is null, not the root.
  EXPECT_EQ(ui->hitTest(300, 200), nullptr);

  cover.setHidden(false);
  frame();
  // An element without an action still blocks what lies beneath it.
  EXPECT_EQ(ui->hitTest(50, 50), &cover);
  // The new style repeats the placement because setStyle() replaces the old one instead of
  // merging.
  cover.setStyle(Style().absolute().left(0).top(0).size(400, 300).passThrough());  // like the splash going out
  frame();
  EXPECT_EQ(ui->hitTest(50, 50), ui->root().find("under"));
}

TEST_F(Pointer, ScaledElementsAreHitWhereTheyAreShown) {
  add(el("button", {.id = "b",
                    .attrs = {{"data-act", "go"}},
                    .style = Style().absolute().left(100).top(100).size(100, 100).scale(0.5f)}));
  frame();
  // Scaling is about the centre, so the 100 to 200 box is shown from 125 to 175; layout alone
  // would count 110 as inside.
  EXPECT_EQ(ui->hitTest(110, 110), nullptr);  // outside the shrunken button
  EXPECT_NE(ui->hitTest(130, 130), nullptr);
}

TEST_F(Pointer, PressMarksActiveAndReleaseOverTheSameButtonClicks) {
  auto& go =
      add(el("button", {.id = "go", .text = "Race", .attrs = {{"data-act", "pick"}}, .style = Style().size(200, 62)}));
  add(el("button", {.id = "other", .attrs = {{"data-act", "how"}}, .style = Style().size(200, 40)}));
  frame();
  ui->pointerDown(20, 20);
  EXPECT_TRUE(go.hasClass("active"));
  // The first button is 62 high, so y = 80 is in the second. Press and release must resolve to the
  // same button, and the pressed mark is cleared even when no click follows.
  EXPECT_FALSE(ui->pointerUp(20, 80));  // released over another button: no click
  EXPECT_FALSE(go.hasClass("active"));
  ui->pointerDown(20, 20);
  // The pointer may move between press and release as long as it stays on the button.
  EXPECT_TRUE(ui->pointerUp(25, 30));
  // One entry shows that the abandoned press ran no handler.
  EXPECT_EQ(log, (std::vector<std::string>{"data-act=pick"}));
}

TEST_F(Pointer, HandlerMayRebuildTheTreeItWasCalledFrom) {
  auto& card =
      add(el("div", {.id = "card"}, el("button", {.attrs = {{"data-act", "menu"}}, .style = Style().size(100, 40)})));
  // A separate dispatcher keeps the fixture's logging handlers out of this test.
  ClickDispatcher rebuilding;
  rebuilding.on({"data-act"}, [&](Element& target, const std::string&) {
    // Replacing the card's content frees the clicked button.
    target.parent()->clearChildren();
    // The target reference is dangling by now, so only the captured card may be used; likewise
    // dispatch() must not touch the clicked element once the handler returns.
    card.append(el("button", {.attrs = {{"data-act", "again"}}, .style = Style().size(100, 40)}));
  });
  frame();
  EXPECT_TRUE(rebuilding.dispatch(ui->hitTest(10, 10)));
  // Lays out the new content, which also shows that the overlay survives losing the clicked
  // element.
  frame();
  ASSERT_EQ(card.children().size(), 1u);
  EXPECT_EQ(card.children()[0]->attr("data-act"), "again");
}

}  // namespace
}  // namespace overlay::testing
