// Layout: rows, columns, grids, gaps, size limits and absolute placement, on boxes without text
// so the numbers are exact.
#include "tests/platform/overlay/overlay_fixture.h"

namespace overlay::testing {
namespace {

// Builds small trees of fixed-size boxes, runs a frame and compares the resulting rectangles with
// sums worked out by hand. Each test calls make() first, since that creates the overlay and its
// viewport, then add(), then frame(). Boxes are read only after a frame, because a change to the
// tree, a style or the viewport shows in them once update() has run. Elements are looked up by id
// from the root or from the container under test.
class Layout : public OverlayTest {};

// The id is how a test finds the box again after layout; the style is the box's only source of
// size, as it has no text or children.
ElementPtr box(std::string id, Style s) { return el("div", {.id = std::move(id), .style = std::move(s)}); }

TEST_F(Layout, RowOfEqualWidthsWithGapAndCap) {
  make(400, 300);
  // Like the kart row: equal widths up to a cap, the row centred, with gaps between.
  auto& row =
      add(el("div", {.style = Style().row().justify(Justify::Center).gap(8).padding(10)},
             box("a", Style().flex(1).maxWidth(80).height(50)), box("b", Style().flex(1).maxWidth(80).height(50)),
             box("c", Style().flex(1).maxWidth(80).height(50))));
  frame();
  // No height is set on the row: 70 is the children's 50 plus 10 of padding above and below.
  EXPECT_EQ(row.box(), (Rect{0, 0, 400, 70}));
  // 3 × 80 + 2 × 8 = 256 wide, centred in the 380 inside the padding.
  EXPECT_EQ(ui->root().find("a")->box(), (Rect{10 + 62, 10, 80, 50}));
  // Each box starts 88 after the one before: 80 of width and 8 of gap.
  EXPECT_EQ(ui->root().find("b")->box().x, 72 + 88);
  EXPECT_EQ(ui->root().find("c")->box().x, 72 + 176);

  // Uncapped, the same children share the width equally.
  for (const auto& c : row.children()) c->patchStyle(Style().maxWidth(kUnbounded));
  frame();
  // Two gaps of 8 come off the 380 inside the padding before the rest is split in three, about
  // 121.3 each, so the last box ends exactly at the right padding edge, 10 + 380.
  EXPECT_FLOAT_EQ(ui->root().find("a")->box().w, (380 - 16) / 3.0f);
  EXPECT_FLOAT_EQ(ui->root().find("c")->box().right(), 390);
}

TEST_F(Layout, ColumnStretchesCentresAndSkipsHidden) {
  make(300, 400);
  // The three padding values are top, sides and bottom: 16 above, 16 left and right, 22 below.
  add(el("div", {.style = Style().padding({16, 16, 22}).gap(6)}, box("full", Style().height(20)),
         box("mid", Style().width(100).height(10).alignSelf(Align::Center).margin({4, 0, 2, 0})),
         box("gone", Style().height(500).hidden()), box("last", Style().height(30))));
  frame();
  EXPECT_EQ(ui->root().find("full")->box(), (Rect{16, 16, 268, 20}));
  // Centred in the 268 inside the padding: 16 + (268 - 100) / 2 = 100. Its top margin of 4 adds to
  // the gap and doesn't merge with it.
  EXPECT_EQ(ui->root().find("mid")->box(), (Rect{100, 16 + 20 + 6 + 4, 100, 10}));
  // The hidden box between them takes neither its 500 of height nor a second gap; one gap of 6
  // separates "mid", with its bottom margin of 2, from "last".
  EXPECT_EQ(ui->root().find("last")->box().y, 36 + 6 + 4 + 10 + 2 + 6);
  EXPECT_FLOAT_EQ(ui->root().children()[0]->box().h, 16 + 20 + 6 + 16 + 6 + 30 + 22);
}

TEST_F(Layout, ColumnJustifiedToTheBottomLikeTheMenu) {
  make(800, 600);
  add(el("div",
         {.style = Style()
                       .absolute()
                       .top(0)
                       .bottom(0)
                       .left(0)
                       .right(0)
                       .alignItems(Align::Center)
                       .justify(Justify::End)
                       .padding({16, 16, 22})},
         box("card", Style().width(pct(100)).maxWidth(440).height(200))));
  frame();
  // The full width would be 800 - 32 = 768; the cap cuts it to 440, and centring then puts the
  // left edge at 16 + (768 - 440) / 2 = 180.
  EXPECT_EQ(ui->root().find("card")->box(), (Rect{180, 600 - 22 - 200, 440, 200}));
}

TEST_F(Layout, GridOfEqualColumnsAndFittedColumns) {
  make(320, 400);
  auto& tracks = add(el("div", {.style = Style().grid({fr(), fr(), fr()}).gap(8).width(316)},
                        box("t0", Style().aspectRatio(4.0f / 3)), box("t1", Style()), box("t2", Style()),
                        box("t3", Style().height(10))));
  frame();
  // Two gaps leave 316 - 16 = 300 for three equal columns. The height of 75 follows from that
  // width and the 4:3 ratio, so columns must be sized before rows.
  EXPECT_FLOAT_EQ(ui->root().find("t0")->box().w, 100);
  EXPECT_FLOAT_EQ(ui->root().find("t0")->box().h, 75);
  EXPECT_FLOAT_EQ(ui->root().find("t2")->box().x, 216);
  // Stretched to the tallest cell of their row; the fourth cell wraps to a second row.
  EXPECT_FLOAT_EQ(ui->root().find("t1")->box().h, 75);
  EXPECT_EQ(ui->root().find("t3")->box(), (Rect{0, 83, 100, 10}));
  // First row 75, gap 8, second row 10.
  EXPECT_FLOAT_EQ(tracks.box().h, 93);

  // A results row: 44, 36, the rest, then two fitted columns.
  auto& res = add(el("div",
                     {.style = Style()
                                   .grid({px(44), px(36), fr(), autoLength(), autoLength()})
                                   .gap(8)
                                   .width(300)
                                   .alignItems(Align::Center)},
                     box("place", Style().height(20)), box("pic", Style().height(34)), box("name", Style().height(20)),
                     box("time", Style().width(50).height(20)), box("pts", Style().width(30).height(20))));
  frame();
  // This grid comes after the first one in the root's flow, so its rows are checked relative to
  // its own top.
  const float top = res.box().y;
  EXPECT_EQ(ui->root().find("pic")->box(), (Rect{52, top, 36, 34}));
  // The fitted columns take 50 and 30 from their content and the fixed ones 44 and 36; after four
  // gaps the flexible column is left with 108.
  EXPECT_FLOAT_EQ(ui->root().find("name")->box().w, 300 - 44 - 36 - 50 - 30 - 4 * 8);
  EXPECT_FLOAT_EQ(ui->root().find("pts")->box().x, 270);
  // The tallest cell, 34, sets the row height, and a cell of 20 is centred in it: (34 - 20) / 2 =
  // 7.
  EXPECT_FLOAT_EQ(ui->root().find("time")->box().y, top + 7);
}

TEST_F(Layout, GridCellSpanningTwoColumns) {
  make(400, 400);
  std::vector<ElementPtr> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(box("d" + std::to_string(i), Style().height(40)));
  cells.push_back(box("d6", Style().height(40).gridSpan(2)));
  add(el("div", {.style = Style().grid({fr(), fr(), fr(), fr()}).gap(10).width(430)}, std::move(cells)));
  frame();
  // Columns are (430 - 3 × 10) / 4 = 100 wide. Four cells fill the first row and two start the
  // second, so this one covers columns three and four plus the gap between them: x = 220, width
  // 210.
  EXPECT_EQ(ui->root().find("d6")->box(), (Rect{220, 50, 210, 40}));
}

TEST_F(Layout, WrappingRowCentresEachLine) {
  make(200, 200);
  add(el("div", {.style = Style().row().wrap(true).gap(6).justify(Justify::Center).width(200)},
         box("w1", Style().width(90).height(10)), box("w2", Style().width(90).height(10)),
         box("w3", Style().width(90).height(10))));
  frame();
  // Two boxes and a gap make 186, leaving 7 on each side; a third would need 282, so it wraps.
  EXPECT_EQ(ui->root().find("w1")->box(), (Rect{7, 0, 90, 10}));
  // The second line is centred by its own width, (200 - 90) / 2 = 55, and the gap also separates
  // lines: 10 + 6 = 16.
  EXPECT_EQ(ui->root().find("w3")->box(), (Rect{55, 16, 90, 10}));
}

TEST_F(Layout, AbsolutePlacementFromEveryEdgeAndCentred) {
  make(1000, 500);
  add(box("tl", Style().absolute().left(64).top(12).size(40, 20)));
  add(box("br", Style().absolute().right(12).bottom(16).size(100, 30)));
  add(box("mid", Style().absolute().centreX().top(pct(40)).anchorY(0.5f).size(200, 50)));
  add(box("fill", Style().absolute().left(14).right(14).bottom(14).height(78)));
  frame();
  EXPECT_EQ(ui->root().find("tl")->box(), (Rect{64, 12, 40, 20}));
  // Right and bottom offsets are measured to the far edges: 1000 - 12 - 100 and 500 - 16 - 30.
  EXPECT_EQ(ui->root().find("br")->box(), (Rect{888, 454, 100, 30}));
  // 40% of 500 puts the anchor at 200, and anchoring at half the height moves the box up by 25.
  EXPECT_EQ(ui->root().find("mid")->box(), (Rect{400, 175, 200, 50}));
  // With both sides pinned and no width given, the width is what remains: 1000 - 2 × 14.
  EXPECT_EQ(ui->root().find("fill")->box(), (Rect{14, 408, 972, 78}));
}

TEST_F(Layout, ResizeAndRemovalRelayOut) {
  make(400, 300);
  add(box("right", Style().absolute().right(10).top(0).size(20, 20)));
  auto& col = add(el("div", {.style = Style().width(100)}, box("x", Style().height(30)), box("y", Style().height(30))));
  frame();
  ui->setViewport(600, 300, 1);
  col.remove(*col.find("x"));
  frame();
  // The right-pinned box follows the new width: 600 - 10 - 20.
  EXPECT_FLOAT_EQ(ui->root().find("right")->box().x, 570);
  EXPECT_FLOAT_EQ(ui->root().find("y")->box().y, 0);
}

TEST_F(Layout, ScrollingBoxClampsItsOffsetAndTheWheelMovesIt) {
  make(400, 300);
  // A panel never taller than the window less 24, whose content is taller still.
  std::vector<ElementPtr> rows;
  for (int i = 0; i < 10; ++i) rows.push_back(box("r" + std::to_string(i), Style().height(50)));
  auto& panel =
      add(el("div", {.id = "panel", .style = Style().margin({40, 0, 0, 0}).maxHeight(236).padding(10).scroll(true)},
             std::move(rows)));
  auto& inner = *panel.find("r0");
  frame();
  EXPECT_FLOAT_EQ(panel.box().h, 236);
  // Ten rows of 50 and 20 of padding make 520 of content in a panel 236 high, so the offset ranges
  // from 0 to 284.
  EXPECT_FLOAT_EQ(panel.maxScrollY(), 520 - 236);
  EXPECT_TRUE(ui->wheel(100, 100, 100));
  frame();
  // Scrolling moves the children's boxes themselves: 40 of margin and 10 of padding, less the
  // offset of 100.
  EXPECT_FLOAT_EQ(inner.box().y, 40 + 10 - 100);
  EXPECT_EQ(ui->hitTest(100, 20), nullptr);  // rows scrolled above the panel's edge are not hit
  // The second row now spans 0 to 50, but the panel starts at 40, so only its last 10 can be hit.
  EXPECT_EQ(ui->hitTest(100, 45), panel.find("r1"));
  EXPECT_TRUE(ui->wheel(100, 100, 1000));  // stops at the end
  frame();
  EXPECT_FLOAT_EQ(panel.scrollY(), 284);
  // At the end of the range the wheel moves nothing and reports false.
  EXPECT_FALSE(ui->wheel(100, 100, 10));
  // Content that shrinks pulls the offset back.
  while (panel.children().size() > 3) panel.remove(*panel.children().back());
  frame();
  // Three rows and the padding make 170, less than the panel's limit of 236, so the range shrinks
  // to zero and layout clamps the old offset of 284.
  EXPECT_FLOAT_EQ(panel.scrollY(), 0);
  EXPECT_FALSE(ui->wheel(100, 100, 10));
}

}  // namespace
}  // namespace overlay::testing
