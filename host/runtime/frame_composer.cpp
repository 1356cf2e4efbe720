/*
 * Draws a frame in two steps, the 3D views first and the interface over them. Both steps draw into
 * the window, so drawViews must come first; init must have run before the interface or effect can
 * appear.
 */
#include "host/runtime/frame_composer.h"

namespace host {

void FrameComposer::init() {
  compositorReady_ = compositor_.init();
  particlesReady_ = particles_.init();
}

void FrameComposer::setDrawableSize(int width, int height) {
  drawableWidth_ = width;
  drawableHeight_ = height;
}

void FrameComposer::drawViews(std::span<const SceneView> views, bool covered) {
  if (covered) {
    renderer_.clearWindow();
    return;
  }
  for (const SceneView& view : views) renderer_.render(view.scene, view.camera);
}

void FrameComposer::drawInterface(const InterfaceLayers& layers, bool interfaceShown, double nowMs) {
  auto drawEffect = [&] {
    if (particlesReady_ && layers.effect) particles_.draw(*layers.effect, drawableWidth_, drawableHeight_);
  };
  if (interfaceShown && compositorReady_) {
    layers.overlay.update(nowMs / 1000.0);
    layers.overlay.paint();
    // The effect goes in as a callback, so the compositor can draw it partway through its own
    // layers.
    compositor_.draw(layers.overlay, drawableWidth_, drawableHeight_, layers.effectBelow, drawEffect);
  } else {
    drawEffect();
  }
}

}  // namespace host
