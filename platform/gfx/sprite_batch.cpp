/*
 * Turns a layer's sprites into small per-instance records and lets the vertex shader place, turn
 * and scale one shared four-corner square for each of them. `init` has to succeed once before
 * anything is drawn; it sets up the program, the vertex array, the buffers and a texture name that
 * has no image yet. `draw` then checks the layer, refreshes the atlas if needed, fills the
 * instance buffer and issues the call. The last uniform values and atlas version are remembered
 * between frames, so unchanged ones are not sent again.
 */
#include "platform/gfx/sprite_batch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/gfx/mip_chain.h"

namespace gfx {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 placement;  // centre x, centre y, half side, rotation
layout(location = 2) in vec2 look;       // opacity, atlas cell
uniform vec2 view;
uniform float cells;
out vec2 texCoord;
out float alpha;
void main() {
  vec2 c = corner * placement.z;
  float s = sin(placement.w), k = cos(placement.w);
  vec2 p = placement.xy + vec2(c.x * k - c.y * s, c.x * s + c.y * k);
  gl_Position = vec4(p.x / view.x * 2.0 - 1.0, 1.0 - p.y / view.y * 2.0, 0.0, 1.0);
  texCoord = vec2((look.y + corner.x * 0.5 + 0.5) / cells, corner.y * 0.5 + 0.5);
  alpha = look.x;
}
)";

// Opacity scales all four channels, which keeps the colour premultiplied as the blend function in
// `draw` expects.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 texCoord;
in float alpha;
out vec4 colour;
uniform sampler2D atlas;
void main() {
  colour = texture(atlas, texCoord) * alpha;
}
)";

// Mip levels kept: cells of 48 pixels stay whole down to 6 pixels, so no cell bleeds into the next.
constexpr int kMaxMipLevel = 3;

// What one sprite sends to the GPU.
struct InstanceData {
  float placement[4];
  float look[2];
};

}  // namespace

SpriteBatch::~SpriteBatch() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (cornerVbo_) glDeleteBuffers(1, &cornerVbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SpriteBatch::init() {
  if (!program_.build(kVertexShader, kFragmentShader)) return false;
  const GLuint program = program_.id();
  uView_ = glGetUniformLocation(program, "view");
  uCells_ = glGetUniformLocation(program, "cells");
  // The atlas is always on unit 0; uniforms are the program's own state and keep their values.
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "atlas"), 0);
  glUseProgram(0);

  // In strip order: the first three corners form one triangle and the last three the other.
  static constexpr float kCorners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &cornerVbo_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, kMaxSprites * sizeof(InstanceData), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(1);
  // The attribute pointers remember the buffer by name, so they stay valid when `draw` gives it a
  // new store.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<void*>(offsetof(InstanceData, placement)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<void*>(offsetof(InstanceData, look)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  glGenTextures(1, &texture_);
  return true;
}

void SpriteBatch::upload(const SpriteLayer& layer) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Pixel-store settings are shared context state, so the ones this upload relies on are set again
  // here.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  uploadMipChain(GL_RGBA8, layer.cellSize * layer.cellCount, layer.cellSize, layer.atlas.data(), false, kMaxMipLevel);
  // Sampling must stop at the last level asked for above.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMaxMipLevel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  uploadedVersion_ = layer.atlasVersion;
}

void SpriteBatch::draw(const SpriteLayer& layer, int framebufferWidth, int framebufferHeight) {
  // Reset before the early returns, so a skipped draw reports 0.
  drawCalls_ = 0;
  if (!program_.ok() || !layer.visible || layer.sprites.empty() || framebufferWidth <= 0 || framebufferHeight <= 0)
    return;
  // The cast widens the product before it can overflow an int; 5 cells of 48 pixels need 48 × 48 ×
  // 5 × 4 = 46080 bytes.
  const std::size_t atlasBytes = static_cast<std::size_t>(layer.cellSize) * layer.cellSize * layer.cellCount * 4;
  if (layer.cellSize <= 0 || layer.cellCount <= 0 || layer.atlas.size() != atlasBytes) return;
  // `uploadedVersion_` starts at 0, so the first atlas needs a different version number to be
  // uploaded.
  if (uploadedVersion_ != layer.atlasVersion) upload(layer);

  InstanceData data[kMaxSprites];
  // Sprites past the first 256 are dropped; among those kept, later ones are blended over earlier
  // ones.
  const std::size_t count = std::min<std::size_t>(layer.sprites.size(), kMaxSprites);
  for (std::size_t i = 0; i < count; ++i) {
    const SpriteInstance& s = layer.sprites[i];
    data[i] = {{s.x, s.y, s.half, s.rotation}, {s.opacity, static_cast<float>(s.cell)}};
  }
  glViewport(0, 0, framebufferWidth, framebufferHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  // Sent only when they change: most frames draw the same view with the same atlas.
  if (layer.viewWidth != view_[0] || layer.viewHeight != view_[1]) {
    view_[0] = layer.viewWidth;
    view_[1] = layer.viewHeight;
    glUniform2f(uView_, view_[0], view_[1]);
  }
  if (layer.cellCount != cells_) {
    cells_ = layer.cellCount;
    glUniform1f(uCells_, static_cast<float>(cells_));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  // The vertex array does not record this binding, so the buffer is bound again before its store
  // is replaced.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // A fresh store each frame (orphaning), so the driver never waits for last frame's draw.
  glBufferData(GL_ARRAY_BUFFER, kMaxSprites * sizeof(InstanceData), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(InstanceData)), data);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
  glBindVertexArray(0);
  glUseProgram(0);
  drawCalls_ = 1;
}

}  // namespace gfx
