// Keyboard focus over a card: Tab order, arrows by position, activation through the click
// dispatcher, hidden buttons skipped, and the focus found again after the card is rebuilt.
#include "platform/overlay/focus_ring.h"

#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

class Focus : public OverlayTest {
 protected:
  std::vector<std::string> log;
  std::unique_ptr<FocusRing> ring;

  void SetUp() override {
    FocusRing::addStyles(sheet);
    make(400, 300);
    ui->clicks().on({"data-kart", "data-act"},
                    [this](Element& e, const std::string& attr) { log.push_back(e.attr(attr)); });
    ring = std::make_unique<FocusRing>(ui->clicks());
  }

  // A card: two kart buttons side by side, a hidden one, a wide "go" button below, a plain label.
  Element& card() {
    auto b = [](const char* id, const char* attr, const char* value, float x, float y, float w) {
      return el(
          "button",
          {.id = id, .text = id, .attrs = {{attr, value}}, .style = Style().absolute().left(x).top(y).size(w, 40)});
    };
    Element& c =
        add(el("div", {.id = "card", .style = Style().absolute().left(0).top(0).size(400, 300)},
               el("span", {.id = "title", .text = "Pick", .style = Style().absolute().left(0).top(0).size(100, 20)}),
               b("blaze", "data-kart", "blaze", 20, 40, 100), b("dash", "data-kart", "dash", 140, 40, 100),
               b("secret", "data-kart", "lime", 260, 40, 100), b("go", "data-act", "pick", 20, 120, 220)));
    c.find("secret")->setHidden(true);
    frame();
    ring->setScope(&c);
    return c;
  }
  std::string focusedId() {
    Element* e = ring->focused();
    return e ? e->id() : "";
  }
};

TEST_F(Focus, TabStepsThroughShownButtonsAndWraps) {
  card();
  EXPECT_EQ(focusedId(), "");
  ASSERT_TRUE(ring->step(false));  // the first press only shows the ring
  EXPECT_EQ(focusedId(), "blaze");
  EXPECT_TRUE(ui->root().find("blaze")->hasClass(FocusRing::kClass));
  std::vector<std::string> order;
  for (int i = 0; i < 3; ++i) {
    ring->step(false);
    order.push_back(focusedId());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"dash", "go", "blaze"}));  // the hidden one is skipped
  ring->step(true);
  EXPECT_EQ(focusedId(), "go");
  EXPECT_FALSE(ui->root().find("blaze")->hasClass(FocusRing::kClass));
  EXPECT_TRUE(ui->root().find("go")->hasClass(FocusRing::kClass));
}

TEST_F(Focus, ArrowsMoveByPositionAndStopAtTheEdge) {
  card();
  ring->step(false);
  struct Step {
    FocusMove move;
    const char* expected;
  };
  const Step steps[] = {{FocusMove::Right, "dash"}, {FocusMove::Right, "dash"}, {FocusMove::Down, "go"},
                        {FocusMove::Down, "go"},    {FocusMove::Up, "blaze"},   {FocusMove::Left, "blaze"}};
  for (const Step& s : steps) {
    ring->move(s.move);
    EXPECT_EQ(focusedId(), s.expected);
  }
}

TEST_F(Focus, DownReachesAWideButtonStraightBelowFirst) {
  auto b = [](const char* id, float y, float w) {
    return el("button",
              {.id = id, .attrs = {{"data-act", id}}, .style = Style().absolute().left(20).top(y).size(w, 40)});
  };
  Element& c = add(el("div", {.id = "card", .style = Style().absolute().left(0).top(0).size(400, 300)},
                      b("narrow", 0, 100), b("wide", 80, 360), b("below", 160, 100)));
  frame();
  ring->setScope(&c);
  ring->step(false);
  ring->move(FocusMove::Down);
  EXPECT_EQ(focusedId(), "wide");
  ring->move(FocusMove::Down);
  EXPECT_EQ(focusedId(), "below");
}

TEST_F(Focus, ActivateClicksTheFocusedButtonOnly) {
  card();
  EXPECT_TRUE(ring->activate());  // shows the ring, clicks nothing
  EXPECT_TRUE(log.empty());
  ring->move(FocusMove::Down);
  EXPECT_TRUE(ring->activate());
  EXPECT_EQ(log, (std::vector<std::string>{"pick"}));
  ring->hide();  // the mouse was used
  EXPECT_EQ(ring->focused(), nullptr);
  EXPECT_FALSE(ui->root().find("go")->hasClass(FocusRing::kClass));
}

TEST_F(Focus, FocusSurvivesTheCardBeingRebuilt) {
  Element* old = &card();
  ring->step(false);
  ring->step(false);
  EXPECT_EQ(focusedId(), "dash");
  ui->root().remove(*old);
  Element& again = card();
  EXPECT_EQ(ring->scope(), &again);
  EXPECT_EQ(focusedId(), "dash");
  EXPECT_TRUE(again.find("dash")->hasClass(FocusRing::kClass));
  // A card without the focused action starts again from its first button ...
  ring->move(FocusMove::Down);
  EXPECT_EQ(focusedId(), "go");
  ui->root().remove(again);
  auto other = [&]() -> Element& {
    Element& c = add(el("div", {.id = "other", .style = Style().absolute().left(0).top(0).size(400, 300)},
                        el("button", {.id = "back", .attrs = {{"data-act", "menu"}}, .style = Style().size(100, 40)}),
                        el("button", {.id = "next", .attrs = {{"data-act", "next"}}, .style = Style().size(100, 40)})));
    frame();
    ring->setScope(&c);
    return c;
  };
  Element* second = &other();
  EXPECT_EQ(focusedId(), "");
  ring->step(false);
  ring->step(false);
  EXPECT_EQ(focusedId(), "next");
  // ... and going back finds the button that led away.
  ui->root().remove(*second);
  card();
  EXPECT_EQ(focusedId(), "go");
}

// A row of buttons with one action told apart by their argument, as a table of bindings: the one
// whose text changed with the rebuild keeps the ring, not the first of the row.
TEST_F(Focus, ARebuiltRowFindsTheButtonByItsArgumentWhenItsTextChanged) {
  auto row = [&](const char* second) -> Element& {
    auto b = [](const char* arg, const char* text, float y) {
      return el("button", {.text = text,
                           .attrs = {{"data-act", "bind"}, {"data-arg", arg}},
                           .style = Style().absolute().left(0).top(y).size(100, 40)});
    };
    Element& c = add(el("div", {.style = Style().absolute().left(0).top(0).size(400, 300)}, b("up", "W", 0),
                        b("left", second, 50), b("right", "D", 100)));
    frame();
    ring->setScope(&c);
    return c;
  };
  Element* old = &row("A");
  ring->step(false);
  ring->step(false);
  ASSERT_EQ(ring->focused()->attr("data-arg"), "left");
  ui->root().remove(*old);
  old = &row("Press a key…");
  EXPECT_EQ(ring->focused()->attr("data-arg"), "left");
  ui->root().remove(*old);
  row("Q");
  EXPECT_EQ(ring->focused()->attr("data-arg"), "left");
}

TEST_F(Focus, AScrollingListFollowsTheRing) {
  auto b = [](int i) {
    const std::string id = "b" + std::to_string(i);
    return el("button", {.id = id, .attrs = {{"data-act", id}}, .style = Style().size(100, 40).margin({0, 0, 40, 0})});
  };
  Element& list = add(el("div", {.id = "list", .style = Style().absolute().left(0).top(0).size(200, 100).scroll(true)},
                         b(0), b(1), b(2), b(3), b(4)));
  frame();
  ring->setScope(&list);
  ring->step(false);
  for (int i = 1; i <= 4; ++i) {
    ring->step(false);
    frame();
    const Rect& shown = ring->focused()->box();
    EXPECT_GE(shown.y, list.box().y) << i;
    EXPECT_LE(shown.bottom(), list.box().bottom()) << i;
  }
  EXPECT_GT(list.scrollY(), 0);
  ring->step(false);  // round to the first again, at the top
  frame();
  EXPECT_EQ(ring->focused()->id(), "b0");
  EXPECT_EQ(list.scrollY(), 0);
}

TEST_F(Focus, ACardDestroyedUnderTheRingIsNeverTouched) {
  Element* old = &card();
  ring->step(false);
  ui->root().remove(*old);  // destroyed: the ring's scope reads as none
  EXPECT_EQ(ring->scope(), nullptr);
  ring->hide();
  EXPECT_EQ(ring->focused(), nullptr);
  EXPECT_FALSE(ring->step(false));
  EXPECT_FALSE(ring->activate());
  EXPECT_TRUE(log.empty());
  card();
  ring->step(false);
  EXPECT_EQ(focusedId(), "blaze");
}

}  // namespace
}  // namespace overlay::testing
