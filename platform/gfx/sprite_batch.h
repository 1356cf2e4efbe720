// Draws a SpriteLayer with OpenGL 3.3 in one instanced call: each sprite is a turned, scaled
// square cut from the layer's atlas, blended with premultiplied alpha at its own opacity over
// whatever the framebuffer holds. The atlas is uploaded (with a short mip chain, so small
// sprites stay smooth) only when its version changes. Needs the window's GL context to be
// current for every call, including destruction.
#pragma once

#include <cstdint>

#include "platform/gfx/gl_program.h"
#include "platform/gfx/sprite_layer.h"

namespace gfx {

class SpriteBatch {
 public:
  static constexpr int kMaxSprites = 256;

  SpriteBatch() = default;
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Compiles the shader and makes the buffers; false when the context cannot.
  bool init();
  // Draws the layer onto the bound framebuffer of the given size in device pixels; nothing when
  // the layer is hidden or empty. Leaves blending on and depth testing off.
  void draw(const SpriteLayer& layer, int framebufferWidth, int framebufferHeight);
  // GL draw calls made by the last `draw` (0 or 1).
  int lastDrawCalls() const { return drawCalls_; }

 private:
  void upload(const SpriteLayer& layer);

  GlProgram program_;
  unsigned vao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0, texture_ = 0;
  int uView_ = -1, uCells_ = -1;
  float view_[2] = {0, 0};  // the values the program's uniforms hold
  int cells_ = 0;
  std::uint64_t uploadedVersion_ = 0;
  int drawCalls_ = 0;
};

}  // namespace gfx
