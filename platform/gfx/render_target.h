// An offscreen colour + depth target, optionally multisampled.
//
// The renderer draws every frame into one of these at its own resolution (window size times
// pixel ratio), then copies the result to the window, scaling as needed. With antialiasing the
// drawing buffers are multisampled and `resolve` averages them into a plain colour texture,
// which is what gets shown or read back.
#pragma once

#include <epoxy/gl.h>

namespace gfx {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers when the size or sample count changes. False if the driver
  // refuses the framebuffer. A target for a full-screen pass needs no depth buffer.
  bool ensure(int width, int height, int samples, bool depth = true);
  void bindForDrawing() const;
  // Gives the buffers back; `ensure` makes them again.
  void release();
  // Makes the single-sample colour texture current with this frame's pixels.
  void resolve() const;

  GLuint colorTexture() const { return colorTexture_; }
  GLuint resolvedFramebuffer() const { return resolveFbo_ ? resolveFbo_ : drawFbo_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint drawFbo_ = 0;      // what the scene is drawn into
  GLuint colorBuffer_ = 0;  // multisampled colour (only with samples > 1)
  GLuint depthBuffer_ = 0;
  GLuint resolveFbo_ = 0;  // single-sample copy (only with samples > 1)
  GLuint colorTexture_ = 0;
};

}  // namespace gfx
