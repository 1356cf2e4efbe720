// The OpenGL 3.3 renderer: draws a Scene as seen by a Camera.
//
// The renderer takes the GL context that the window made current and never owns a window. Each
// frame it gathers the scene (render_list.h), draws the shadow map of the first directional
// light that casts shadows, then the opaque items, the background where they left the screen
// empty, and the transparent items (back to front) into its own offscreen target at the view size times the pixel
// ratio, and finally copies that target to the window's framebuffer, scaled to the drawable size (on a software
// rasterizer the target is single-sampled and the copy smooths its edges instead). Lighting is Lambert (hemisphere +
// directional) on linear colours; the result goes through ACES filmic tone mapping and sRGB encoding per fragment, and
// fog is mixed in afterwards so that distant ground meets a sky of the fog's colour exactly. The screen-fixed
// background shows its texels as they are, without tone mapping. GPU copies of textures and geometry are made lazily
// and dropped once their scene objects are gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/image.h"
#include "platform/gfx/render_size.h"
#include "platform/gfx/scene.h"

namespace gfx {

struct RendererSettings {
  bool antialias = true;  // multisampling, fixed at creation
  int samples = 4;
  float pixelRatio = 1.0f;
  bool shadows = true;
  float exposure = 1.05f;
};

struct RenderStats {
  int drawCalls = 0;        // draws of the visible frame (background included)
  int shadowDrawCalls = 0;  // draws into the shadow map
  std::size_t triangles = 0;
  std::size_t points = 0;
  int culled = 0;  // items skipped by frustum culling
  std::size_t programs = 0, textures = 0, geometries = 0;
};

class Renderer {
 public:
  // Needs a current OpenGL 3.3 core context; so does every other call, and the destructor.
  explicit Renderer(RendererSettings settings = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The view's size in window units; the drawing resolution is this times the pixel ratio.
  void setSize(int width, int height);
  // The window framebuffer's size in pixels (defaults to the view size).
  void setDrawableSize(int width, int height);
  void setPixelRatio(float ratio);
  float pixelRatio() const { return settings_.pixelRatio; }
  // The largest drawing resolution wanted (the display's size); the driver's own limits always
  // apply. A larger view is drawn smaller and scaled up to the window.
  void setSizeLimit(PixelLimit limit) { sizeLimit_ = limit; }
  // The drawing resolution of the next frame: the view size times the pixel ratio, within limits.
  int targetWidth() const;
  int targetHeight() const;
  // Shadow mapping for the renderer and every material; may change at any time.
  void setShadowsEnabled(bool on) { settings_.shadows = on; }
  bool shadowsEnabled() const { return settings_.shadows; }
  bool antialias() const { return settings_.antialias; }
  // Antialiasing by an edge filter on the finished frame rather than multisampling (software
  // rasterizers), decided at creation.
  bool edgeFiltered() const { return edgeFilter_; }

  // Draws one frame into the window's framebuffer (framebuffer 0).
  void render(const Scene& scene, const Camera& camera);
  // Fills the window's framebuffer with opaque black and draws nothing: the frame under an
  // interface that covers the whole window, or one that cannot be drawn.
  void clearWindow();
  // Draws one frame offscreen at width × height pixels and reads it back.
  Image renderToImage(const Scene& scene, const Camera& camera, int width, int height);

  const RenderStats& stats() const { return stats_; }
  std::string rendererName() const;
  // The last shader build failure, empty when all went well. The programs of a plain lit frame
  // are built by the constructor, so a context that cannot draw shows here right away.
  const std::string& error() const { return error_; }

 private:
  float targetRatio() const;
  int outputWidth() const { return drawableWidth_ > 0 ? drawableWidth_ : width_; }
  int outputHeight() const { return drawableHeight_ > 0 ? drawableHeight_ : height_; }

  class Impl;
  std::unique_ptr<Impl> impl_;
  RendererSettings settings_;
  bool edgeFilter_ = false;
  PixelLimit driverLimit_;
  PixelLimit sizeLimit_;
  RenderStats stats_;
  std::string error_;
  int width_ = 1, height_ = 1;
  int drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace gfx
