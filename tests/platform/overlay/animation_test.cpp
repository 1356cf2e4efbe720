// Transitions and endless animations at exact times, and what they cost: composited elements
// move without repainting.
#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

class Animation : public OverlayTest {
 protected:
  void SetUp() override {
    // The race-message element: hidden state transparent and small, shown state opaque and full
    // size, opacity over 0.2 s, size over 0.25 s with an overshoot.
    sheet
        .add("#count",
             Style().absolute().centreX().top(100).fontSize(110).opacity(0).scale(0.4f).transitions(
                 {{Prop::Opacity, 0.2f, Easing::ease()}, {Prop::Transform, 0.25f, Easing::cubic(0.3f, 1.6f, 0.5f, 1)}}))
        .add("#count.show", Style().opacity(1).scale(1))
        .add(".item.full", Style().animation({1.0f, Easing::easeInOut(), 1.08f}))
        .add(".bar", Style().width(40).height(10).bg("#7fd3ff").transitions(
                         {{Prop::Width, 0.2f, Easing::lin()}, {Prop::Color, 0.2f, Easing::lin()}}))
        .add(".bar.c2", Style().width(80).bg("#ffb02e"));
    make(800, 600);
  }
};

TEST_F(Animation, TransitionValuesAtGivenTimes) {
  auto& count = add(el("div", {.id = "count", .text = "3"}));
  frame(10.0);
  // The first style applies at once: nothing fades in from a default.
  EXPECT_FLOAT_EQ(count.shownOpacity(), 0);
  EXPECT_FLOAT_EQ(count.shownScale(), 0.4f);

  count.addClass("show");
  frame(10.0);
  EXPECT_FLOAT_EQ(count.shownOpacity(), 0);
  frame(10.1);
  EXPECT_NEAR(count.shownOpacity(), Easing::ease().value(0.5f), 1e-4);
  EXPECT_NEAR(count.shownScale(), 0.4f + 0.6f * Easing::cubic(0.3f, 1.6f, 0.5f, 1).value(0.4f), 1e-4);
  EXPECT_GT(count.shownScale(), 1.0f);  // the overshoot
  EXPECT_TRUE(ui->animating());
  frame(10.3);
  EXPECT_FLOAT_EQ(count.shownOpacity(), 1);
  EXPECT_FLOAT_EQ(count.shownScale(), 1);
  EXPECT_FALSE(ui->animating());

  // Reversing mid-way starts from the value shown, not from the end.
  count.removeClass("show");
  frame(11.0);
  frame(11.1);
  const float mid = count.shownOpacity();
  count.addClass("show");
  frame(11.1);
  frame(11.1001);
  EXPECT_NEAR(count.shownOpacity(), mid, 0.01);
}

TEST_F(Animation, EndlessPulseComesBackEveryPeriod) {
  auto& item = add(el("div", {.cls = "item", .style = Style().size(76, 76)}));
  frame(0);
  item.addClass("full");
  frame(5.0);
  EXPECT_FLOAT_EQ(item.shownScale(), 1);
  frame(5.25);
  EXPECT_NEAR(item.shownScale(), 1 + 0.08f * Easing::easeInOut().value(0.5f), 1e-4);
  frame(5.5);
  EXPECT_NEAR(item.shownScale(), 1.08f, 1e-4);
  frame(6.0);
  EXPECT_NEAR(item.shownScale(), 1.0f, 1e-4);
  frame(7.5);
  EXPECT_NEAR(item.shownScale(), 1.08f, 1e-4);
  item.removeClass("full");
  frame(7.6);
  EXPECT_FLOAT_EQ(item.shownScale(), 1);
}

TEST_F(Animation, WidthAndColourEaseThroughLayoutAndPaint) {
  auto& bar = add(el("div", {.cls = "bar"}));
  frame(0);
  bar.addClass("c2");
  frame(1.0);
  frame(1.1);
  EXPECT_FLOAT_EQ(bar.box().w, 60);
  EXPECT_EQ(bar.shownBackground(), Color::lerp(Color("#7fd3ff"), Color("#ffb02e"), 0.5f));
  frame(1.2);
  EXPECT_FLOAT_EQ(bar.box().w, 80);
}

TEST_F(Animation, CompositedElementsFadeWithoutRepainting) {
  auto& count = add(el("div", {.id = "count", .text = "GO!"}));
  add(el("div", {.text = "static label", .style = Style().absolute().left(0).top(0)}));
  frame(0);
  const OverlayLayer* layer = nullptr;
  for (const OverlayLayer* l : ui->layers())
    if (l->element == &count) layer = l;
  ASSERT_NE(layer, nullptr);
  // Faded out from the start, it has not been painted: no pixels are kept for it yet.
  EXPECT_EQ(layer->surface, nullptr);

  count.addClass("show");
  frame(0.05);
  frame(0.1);  // the fade has begun: painted once
  EXPECT_NE(layer->surface, nullptr);
  const float before = layer->opacity;
  frame(0.15);
  EXPECT_GT(layer->opacity, before);
  EXPECT_EQ(ui->lastPaint().elementsPainted, 0);
  EXPECT_EQ(ui->lastPaint().layersRepainted, 0);

  // A new text repaints the count layer only.
  count.setText("1");
  frame(0.2);
  EXPECT_EQ(ui->lastPaint().layersRepainted, 1);
  EXPECT_EQ(ui->lastPaint().elementsPainted, 1);
}

}  // namespace
}  // namespace overlay::testing
