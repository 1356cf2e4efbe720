// Which tiles of a layer the compositor blends: runs of inked tiles, clipped to a surface whose
// size is not a whole number of tiles, and kept up to date where the surface is repainted.
#include "platform/overlay/ink_tiles.h"

#include <gtest/gtest.h>

namespace overlay::testing {
namespace {

void fill(cairo_surface_t* s, int x, int y, int w, int h, double alpha) {
  cairo_t* cr = cairo_create(s);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 1, 0, 0, alpha);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_destroy(cr);
}

TEST(InkTiles, RunsOfInkedTilesFollowRepaints) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 140, 40);  // 5 × 2 tiles, ragged edges
  InkTiles tiles;
  tiles.scanAll(s);
  EXPECT_TRUE(tiles.empty());

  fill(s, 5, 5, 60, 2, 1.0);     // tiles 0 to 2 of the first row
  fill(s, 139, 39, 1, 1, 0.01);  // the last pixel, barely there
  tiles.scanAll(s);
  std::vector<PixelRect> runs = tiles.runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (PixelRect{0, 0, 96, 32}));
  EXPECT_EQ(runs[1], (PixelRect{128, 32, 12, 8})) << "clipped to the surface";

  // A repaint that clears the middle tile splits the run; one elsewhere adds a tile.
  fill(s, 32, 0, 32, 32, 0.0);
  tiles.scan(s, {40, 4, 4, 4});
  fill(s, 100, 35, 2, 2, 1.0);
  tiles.scan(s, {100, 35, 2, 2});
  runs = tiles.runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (PixelRect{0, 0, 32, 32}));
  EXPECT_EQ(runs[1], (PixelRect{64, 0, 32, 32}));
  EXPECT_EQ(runs[2], (PixelRect{96, 32, 44, 8}));
  cairo_surface_destroy(s);
}

}  // namespace
}  // namespace overlay::testing
