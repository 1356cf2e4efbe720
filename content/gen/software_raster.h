// A small z-buffered triangle rasteriser for the generator's own pictures (kart portraits, the
// contact sheet). It renders supersampled, lights faces flat with a sky/ground fill and one sun,
// frames the model tightly by zooming the lens, and can ring the silhouette with an outline so a
// model still reads when it is shown at icon size.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "content/gen/image_io.h"
#include "content/gen/model.h"
#include "content/gen/palette.h"

namespace content {

struct RasterTriangle {
  glm::vec3 p[3];
  glm::vec3 colour{1.0f};  // sRGB 0..1
  bool emissive = false;
};

struct RasterView {
  int width = 256;
  int height = 256;
  int supersample = 4;
  glm::vec3 viewFrom{1.0f, 0.8f, 1.4f};  // direction from the model towards the camera
  float margin = 0.06f;                  // share of the frame left free on each side
  glm::vec3 sunFrom{0.5f, 1.0f, 0.7f};   // direction towards the sun
  bool outline = false;
  glm::vec3 outlineColour{0.07f, 0.09f, 0.14f};
  float outlinePixels = 1.5f;  // in output pixels
  bool groundShadow = false;   // soft shadow ellipse under the model (y = 0)
};

// Triangles of a generated model, with node offsets applied and colours taken from the palette.
std::vector<RasterTriangle> trianglesOf(const Model& model, const Palette& palette = Palette::standard());

Image renderTriangles(const std::vector<RasterTriangle>& triangles, const RasterView& view);

}  // namespace content
