// Shared set-up of the renderer tests: one hidden GL window for the whole run, a fresh scene and
// camera per test, and small shapes to draw.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/gl_window.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene.h"

namespace gfx::testing {

std::shared_ptr<Geometry> box(float size);
// A square of `size` in the x-z plane facing up (+y).
std::shared_ptr<Geometry> floorQuad(float size);
// A square of `size` in the x-y plane facing +z.
std::shared_ptr<Geometry> wallQuad(float size);
std::shared_ptr<Material> lambert(glm::vec3 color);
std::shared_ptr<Material> unlit(glm::vec3 color);
std::shared_ptr<Texture> solidTexture(int width, int height, glm::u8vec4 top, glm::u8vec4 bottom);

// How far two colours are apart, as the largest channel difference.
int colorDistance(glm::ivec4 a, glm::ivec4 b);

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // Renders the scene at 64 × 64 (or the given size) with a renderer made by `settings`.
  Image draw(RendererSettings settings = {}, int width = 64, int height = 64);
  // The pixel (x right, y down) where a world point lands in an image of the given size.
  glm::ivec2 pixelOf(glm::vec3 world, int width = 64, int height = 64) const;
  // Adds a hemisphere light and a directional light from above-right; returns the latter.
  NodePtr addLights(float sun = 2.0f, float sky = 0.6f);

  Scene scene;
  Camera camera;
  std::unique_ptr<Renderer> renderer;

  static std::unique_ptr<GlWindow> window_;
};

}  // namespace gfx::testing
