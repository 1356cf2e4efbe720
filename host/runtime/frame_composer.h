// Draws one frame into the window: the 3D views the game shows, then the interface over them,
// with the player layer's seasonal effect between the screens and the player layer's panel.
// While an opaque interface (the splash) covers the whole window nothing is drawn under it: the
// window is only cleared, so the splash comes up sooner.
#pragma once

#include <span>

#include "platform/gfx/renderer.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/sprite_batch.h"
#include "platform/overlay/gl_compositor.h"
#include "platform/overlay/overlay.h"

namespace host {

// One 3D view of a frame: a scene as a camera sees it.
struct SceneView {
  const gfx::Scene& scene;
  const gfx::Camera& camera;
};

// What lies over the views: the interface layer, the element under whose subtree the seasonal
// effect shows (the player layer), and the effect's sprites when one is running.
struct InterfaceLayers {
  overlay::Overlay& overlay;
  const overlay::Element* effectBelow = nullptr;
  const gfx::SpriteLayer* effect = nullptr;
};

class FrameComposer {
 public:
  explicit FrameComposer(gfx::Renderer& renderer) : renderer_(renderer) {}

  // Makes the GL objects of the interface and the effect; needs the window's context.
  void init();
  // The window framebuffer's size in pixels.
  void setDrawableSize(int width, int height);
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }

  // The frame's views, or a cleared window when `covered`.
  void drawViews(std::span<const SceneView> views, bool covered);
  // The interface at `nowMs`, laid out, repainted where it changed and composited over the
  // views; with `interfaceShown` false (a debug view), only the seasonal effect.
  void drawInterface(const InterfaceLayers& layers, bool interfaceShown, double nowMs);

 private:
  gfx::Renderer& renderer_;
  overlay::GlCompositor compositor_;
  bool compositorReady_ = false;
  gfx::SpriteBatch particles_;
  bool particlesReady_ = false;
  int drawableWidth_ = 1, drawableHeight_ = 1;
};

}  // namespace host
