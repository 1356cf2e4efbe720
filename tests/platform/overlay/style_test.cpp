// Stylesheet matching, cascade order and inheritance.
#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

// Fills the fixture's stylesheet, builds a tree with classes and ids, and reads each element's
// computed style after a frame. The values come from matching rules, then the element's own style,
// with some properties inherited from the parent. Restyling happens in update(), so a class or
// style change must be followed by a frame before it can be read. The last test needs no overlay
// and compares plain style values.
class Styles : public OverlayTest {};

TEST_F(Styles, SelectorsCascadeInOrderAndOwnStyleWins) {
  // The rules cover a single class, two classes required together, and a comma list whose parts
  // match independently: a button by id, or a link anywhere inside .foot.
  sheet.add(".kt", Style().bg("#0f1428a6").radius(14))
      .add(".kt.on", Style().ring(3, "#ffd23a"))
      .add("button#special, .foot .link", Style().fontSize(14))
      .add(".link", Style().fontWeight(600));
  make();
  auto& row = add(el("div", {.cls = "foot"}, el("button", {.id = "special", .cls = "kt"}),
                     el("div", {.cls = "inner"}, el("a", {.id = "deep", .cls = "link"})),
                     el("a", {.id = "own", .cls = "kt on", .style = Style().radius(2)})));
  add(el("a", {.id = "outside", .cls = "link"}));
  frame();
  const Element& special = *row.find("special");
  EXPECT_EQ(special.computed().background, Color("#0f1428a6"));
  // This element has only one of the two classes that the ring rule requires.
  EXPECT_TRUE(special.computed().rings.empty());
  EXPECT_FLOAT_EQ(special.computed().fontSize, 14);
  EXPECT_FLOAT_EQ(row.find("deep")->computed().fontSize, 14);  // an ancestor two levels up
  EXPECT_EQ(row.find("deep")->computed().fontWeight, 600);
  EXPECT_FLOAT_EQ(ui->root().find("outside")->computed().fontSize, 16);  // not inside .foot
  const Element& own = *row.find("own");
  EXPECT_EQ(own.computed().rings.size(), 1u);
  // The element's own radius of 2 beats the 14 from .kt.
  EXPECT_FLOAT_EQ(own.computed().radius, 2);

  // Class changes restyle: dropping "on" removes the ring.
  row.find("own")->removeClass("on");
  frame();
  EXPECT_TRUE(row.find("own")->computed().rings.empty());
}

TEST_F(Styles, TextPropertiesAndPassThroughInherit) {
  sheet.add(".hud", Style().color("#ffe27a").fontSize(26).passThrough());
  make();
  auto& hud = add(el("div", {.cls = "hud"}, el("span", {.id = "t", .text = "1:02.50", .style = Style().opacity(0.5f)}),
                     el("button", {.id = "b", .style = Style().pointerEvents(true)})));
  frame();
  const Element& t = *hud.find("t");
  EXPECT_EQ(t.computed().color, Color("#ffe27a"));
  EXPECT_FLOAT_EQ(t.computed().fontSize, 26);
  // Pass-through is stored as pointerEvents being false, and the text inherits it.
  EXPECT_FALSE(t.computed().pointerEvents);
  EXPECT_FLOAT_EQ(hud.computed().opacity, 1);  // opacity is not inherited
  // The button's own setting overrides the inherited one.
  EXPECT_TRUE(hud.find("b")->computed().pointerEvents);

  // A parent's change reaches children that inherit it.
  hud.patchStyle(Style().color("#ffffff"));
  frame();
  EXPECT_EQ(hud.find("t")->computed().color, Color("#ffffff"));
}

TEST(StyleValues, ColoursAndDiffKinds) {
  // The last two of eight digits are the alpha: 0x80 is 128 of 255.
  EXPECT_EQ(Color("#ff000080"), Color(1, 0, 0, 128 / 255.0f));
  EXPECT_FALSE(Color("not a colour").visible());
  ComputedStyle a, b;
  b.opacity = 0.5f;
  const StyleChange fade = diffStyles(a, b);
  EXPECT_TRUE(fade.composite);
  // A change of opacity alone can be handled while blending layers, without repainting or laying
  // out again.
  EXPECT_FALSE(fade.paint || fade.layout);
  b.fontSize = 20;
  // The opacity still differs here too; the font size adds the need for layout, as it changes text
  // measurements.
  EXPECT_TRUE(diffStyles(a, b).layout);
}

}  // namespace
}  // namespace overlay::testing
