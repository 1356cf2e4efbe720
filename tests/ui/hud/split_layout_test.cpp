// The split of the window among two to four players, for the window shapes players have.
#include <gtest/gtest.h>

#include "ui/hud/split_layout.h"

namespace ui {
namespace {

struct Case {
  const char* what;
  int players, width, height;
  std::vector<ViewRect> views;
  std::optional<ViewRect> minimap;
};

class SplitLayoutCases : public ::testing::TestWithParam<Case> {};

TEST_P(SplitLayoutCases, PlacesEachView) {
  const Case& c = GetParam();
  const SplitLayout got = splitLayout(c.players, c.width, c.height);
  EXPECT_EQ(got.views, c.views);
  EXPECT_EQ(got.minimap, c.minimap);
  // Whatever the case, the views and the minimap cover the window once.
  long area = 0;
  for (const ViewRect& r : got.views) area += static_cast<long>(r.w) * r.h;
  if (got.minimap) area += static_cast<long>(got.minimap->w) * got.minimap->h;
  EXPECT_EQ(area, static_cast<long>(std::max(0, c.width)) * std::max(0, c.height));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SplitLayoutCases,
    ::testing::Values(
        Case{"alone", 1, 1100, 800, {{0, 0, 1100, 800}}, {}},
        // 550 x 800 is 0.69, 1100 x 400 is 2.75: side by side is nearer 4:3.
        Case{"two, 1100 x 800", 2, 1100, 800, {{0, 0, 550, 800}, {550, 0, 550, 800}}, {}},
        Case{"two, wide", 2, 2560, 720, {{0, 0, 1280, 720}, {1280, 0, 1280, 720}}, {}},
        // 400 x 900 is 0.44, 800 x 450 is 1.78: one above the other.
        Case{"two, tall", 2, 800, 900, {{0, 0, 800, 450}, {0, 450, 800, 450}}, {}},
        Case{"two, odd width", 2, 1101, 800, {{0, 0, 550, 800}, {550, 0, 551, 800}}, {}},
        Case{"three",
             3,
             1100,
             801,
             {{0, 0, 550, 400}, {550, 0, 550, 400}, {0, 400, 550, 401}},
             ViewRect{550, 400, 550, 401}},
        Case{
            "four", 4, 1100, 800, {{0, 0, 550, 400}, {550, 0, 550, 400}, {0, 400, 550, 400}, {550, 400, 550, 400}}, {}},
        Case{"none counts as one", 0, 640, 480, {{0, 0, 640, 480}}, {}},
        Case{"five count as four", 5, 2, 2, {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}, {}},
        Case{"a window of no size", 2, 0, -5, {{0, 0, 0, 0}, {0, 0, 0, 0}}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace ui
