// The context menu: opened inside the overlay whatever the point, lit and picked by keys (unusable
// items skipped), picked by a press and release on the same item, closed by Escape or a press
// elsewhere without running anything, and closed, not left dangling, when its layer is rebuilt.
#include "platform/overlay/context_menu.h"

#include <string>
#include <vector>

#include "overlay_fixture.h"

namespace overlay::testing {
namespace {

class ContextMenuTest : public OverlayTest {
 protected:
  void SetUp() override {
    ContextMenu::addDefaultStyles(sheet);
    make(400, 300);
    layer = &add(el("div", {.id = "layer"}));
    layer->setStyle(Style().absolute().left(0).top(0).width(pct(100)).height(pct(100)));
    menu = std::make_unique<ContextMenu>(*ui, *layer);
  }
  void openAt(float x, float y, bool copyUsable = true) {
    ran.clear();
    menu->open(x, y,
               {{"Paste", [this] { ran.push_back("Paste"); }},
                {"Select all", [this] { ran.push_back("Select all"); }},
                {"Copy", [this] { ran.push_back("Copy"); }, copyUsable}});
    frame();
  }
  // The middle of item i, where a pointer would press it.
  std::pair<float, float> middle(int i) {
    const Rect box = menu->itemElements().at(static_cast<std::size_t>(i))->box();
    return {box.x + box.w / 2, box.y + box.h / 2};
  }

  Element* layer = nullptr;
  std::unique_ptr<ContextMenu> menu;
  std::vector<std::string> ran;
};

TEST_F(ContextMenuTest, OpensWhollyInsideTheOverlay) {
  for (const auto& [x, y] : std::vector<std::pair<float, float>>{{20, 30}, {390, 290}, {-50, -50}}) {
    openAt(x, y);
    const Rect box = menu->itemElements().front()->parent()->box();
    EXPECT_GE(box.x, 0) << x;
    EXPECT_GE(box.y, 0) << y;
    EXPECT_LE(box.right(), 400) << x;
    EXPECT_LE(box.bottom(), 300) << y;
    EXPECT_EQ(menu->itemElements().size(), 3u);
  }
  openAt(20, 30);
  EXPECT_EQ(menu->itemElements().front()->parent()->box().x, 20) << "where there is room, at the point";
}

TEST_F(ContextMenuTest, KeysLightAndPickSkippingWhatCannotBeUsed) {
  openAt(50, 50, false);
  EXPECT_EQ(menu->lit(), 0);
  EXPECT_TRUE(menu->itemElements()[0]->hasClass("lit"));
  EXPECT_TRUE(menu->itemElements()[2]->hasClass("off"));
  EXPECT_TRUE(menu->key("ArrowDown"));
  EXPECT_EQ(menu->lit(), 1);
  EXPECT_TRUE(menu->key("ArrowDown"));
  EXPECT_EQ(menu->lit(), 0) << "Copy cannot be used: round to the top";
  EXPECT_TRUE(menu->key("ArrowUp"));
  EXPECT_EQ(menu->lit(), 1);
  EXPECT_TRUE(menu->key("x")) << "every key stays with the open menu";
  EXPECT_TRUE(menu->key("Enter"));
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(ran, std::vector<std::string>{"Select all"});
  EXPECT_FALSE(menu->key("Enter")) << "a closed menu takes no keys";

  openAt(50, 50);
  EXPECT_TRUE(menu->key("Escape"));
  EXPECT_FALSE(menu->isOpen());
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(layer->children().empty()) << "the menu's element is gone from its layer";
}

TEST_F(ContextMenuTest, APressAndReleaseOnAnItemPicksItAndAPressElsewhereCloses) {
  openAt(50, 50, false);
  auto [cx, cy] = middle(2);
  EXPECT_TRUE(menu->pointer(true, cx, cy));
  EXPECT_TRUE(menu->pointer(false, cx, cy));
  EXPECT_TRUE(ran.empty()) << "Copy cannot be used";
  EXPECT_TRUE(menu->isOpen());

  // Pressed on one item and let go on another: nothing.
  auto [px, py] = middle(0);
  auto [sx, sy] = middle(1);
  menu->pointer(true, px, py);
  menu->pointer(false, sx, sy);
  EXPECT_TRUE(ran.empty());
  menu->pointer(true, px, py);
  menu->pointer(false, px, py);
  EXPECT_EQ(ran, std::vector<std::string>{"Paste"});
  EXPECT_FALSE(menu->isOpen());

  openAt(50, 50);
  EXPECT_TRUE(menu->pointer(true, 390, 290)) << "the press that closes it goes no further";
  EXPECT_FALSE(menu->isOpen());
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(menu->pointer(true, 390, 290));
}

TEST_F(ContextMenuTest, ARebuiltLayerClosesIt) {
  openAt(50, 50);
  layer->clearChildren();
  EXPECT_FALSE(menu->isOpen());
  EXPECT_FALSE(menu->key("Enter"));
  EXPECT_FALSE(menu->pointer(true, 60, 60));
  EXPECT_TRUE(ran.empty());
  menu.reset();  // and going away after that is fine too
}

}  // namespace
}  // namespace overlay::testing
