#include "content/gen/portraits.h"

#include "content/gen/software_raster.h"

namespace content {

Image renderPortrait(const Model& kart) {
  RasterView view;
  view.width = kPortraitSize;
  view.height = kPortraitSize;
  view.supersample = 4;
  // From the front, off to the kart's left (+x) and a little above.
  view.viewFrom = {0.9f, 0.55f, 1.0f};
  view.sunFrom = {0.6f, 1.0f, 0.9f};
  view.margin = 0.05f;
  view.outline = true;
  view.outlinePixels = 1.6f;
  view.groundShadow = true;
  return renderTriangles(trianglesOf(kart), view);
}

}  // namespace content
