/*
 * Keeps one GL texture per overlay layer in step with its Cairo surface and draws the layers from
 * a single vertex buffer. After init, draw works in two passes. The first drops textures whose
 * layers hold no pixels, uploads repainted areas and appends quads for the inked tiles to one
 * shared vertex list; the second issues one draw call per layer that has vertices. A batch joins
 * the passes by holding a layer's range in that list. Uploading clears the layer's changed list
 * and resized flag, so layers are written to as well as read.
 */
#include "platform/overlay/gl_compositor.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace overlay {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
out vec2 texCoord;
void main() {
  texCoord = uv;
  gl_Position = vec4(position, 0.0, 1.0);
}
)";

// Scaling all four channels by the opacity keeps the colour premultiplied, which the blend
// function in bindState expects.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 texCoord;
out vec4 colour;
uniform sampler2D layerTexture;
uniform float opacity;
void main() {
  colour = texture(layerTexture, texCoord) * opacity;
}
)";

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// The names are 0 until init makes them, so a compositor that was never started calls no GL
// function here.
GlCompositor::~GlCompositor() {
  for (auto& [uid, t] : textures_) glDeleteTextures(1, &t.id);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool GlCompositor::init() {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  // Either stage can fail alone, so the other is released. program_ stays 0, and draw then runs
  // only its callback.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // This only marks the shaders: GL keeps them while they are attached and frees them with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) return false;
  uOpacity_ = glGetUniformLocation(program_, "opacity");
  uTexture_ = glGetUniformLocation(program_, "layerTexture");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // Each vertex is four floats, 16 bytes: position at byte 0, texture coordinate at byte 8. The
  // vertex array records this layout with the buffer bound at the time, so the buffer has to be
  // bound first.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

GlCompositor::Texture& GlCompositor::textureFor(OverlayLayer& layer) {
  // Map entries don't move when others are added, so the pointers draw keeps in its batches stay
  // good while later layers insert theirs.
  Texture& texture = textures_[layer.uid];
  if (!texture.id) {
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture.filter = GL_LINEAR;
    // A new texture has no storage yet; this makes draw upload the whole surface even when the
    // layer lists no changed rectangles.
    layer.resized = true;
  }
  return texture;
}

void GlCompositor::upload(OverlayLayer& layer, Texture& texture) {
  cairo_surface_t* s = layer.surface;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The row length counts pixels while the stride counts bytes: a stride of 512 gives rows of 128
  // pixels.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
  if (layer.resized || texture.width != w || texture.height != h) {
    // Cairo's 32-bit pixels are premultiplied BGRA in memory on little-endian machines.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, data);
    texture.width = w;
    texture.height = h;
    texture.ink.scanAll(s);
  } else {
    // The data pointer stays at the surface's start and the skips pick the source: a rectangle at
    // (64, 32) skips 64 pixels and 32 rows, then lands at the same place in the texture.
    for (const PixelRect& r : layer.changed) {
      glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
      glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
      glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_BGRA, GL_UNSIGNED_BYTE, data);
      texture.ink.scan(s, r);
    }
  }
  // Unpack settings belong to the context, so they go back to their defaults before other code
  // uploads a texture.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  layer.changed.clear();
  layer.resized = false;
}

namespace {

// The tolerance absorbs float rounding: 12.0004 counts as whole, 12.01 does not.
bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

}  // namespace

// Two triangles for every run of inked tiles, in clip space through the layer's transform.
void GlCompositor::addQuads(const OverlayLayer& layer, const Texture& texture, float viewWidth, float viewHeight,
                            Batch& batch) {
  const Rect& b = layer.bounds;
  const float scale = layer.scale > 0.0f ? layer.scale : 1.0f;
  // The surface may be a little larger than the bounds (whole device pixels): use only the part
  // the bounds cover.
  const float usedWidth = std::min(b.w * scale, static_cast<float>(texture.width));
  const float usedHeight = std::min(b.h * scale, static_cast<float>(texture.height));
  // Counted in vertices of four floats, as glDrawArrays wants, not in floats.
  batch.first = static_cast<int>(vertices_.size() / 4);
  for (const PixelRect& r : texture.ink.runs()) {
    const float px0 = static_cast<float>(r.x), py0 = static_cast<float>(r.y);
    const float px1 = std::min(static_cast<float>(r.x + r.w), usedWidth);
    const float py1 = std::min(static_cast<float>(r.y + r.h), usedHeight);
    if (px1 <= px0 || py1 <= py0) continue;
    const float corners[4][2] = {{px0, py0}, {px1, py0}, {px0, py1}, {px1, py1}};
    float quad[4][4];
    for (int i = 0; i < 4; ++i) {
      // Surface pixel to overlay pixel, then the transform, then clip space: at scale 2 with
      // bounds starting at 10, pixel 64 is overlay x 42, which untransformed in a view 84 wide
      // becomes clip x 0.
      float x = b.x + corners[i][0] / scale, y = b.y + corners[i][1] / scale;
      layer.transform.apply(x, y);
      quad[i][0] = 2.0f * x / viewWidth - 1.0f;
      // Overlay y grows downwards and clip y upwards, so y 0 maps to 1 and y viewHeight to -1.
      quad[i][1] = 1.0f - 2.0f * y / viewHeight;
      quad[i][2] = corners[i][0] / static_cast<float>(texture.width);
      quad[i][3] = corners[i][1] / static_cast<float>(texture.height);
    }
    for (int i : {0, 1, 2, 2, 1, 3}) vertices_.insert(vertices_.end(), quad[i], quad[i] + 4);
  }
  batch.count = static_cast<int>(vertices_.size() / 4) - batch.first;
}

namespace {

// An element counts as within itself. A null ancestor matches nothing, as the walk ends at the
// first null.
bool within(const Element* e, const Element* ancestor) {
  for (; e; e = e->parent()) {
    if (e == ancestor) return true;
  }
  return false;
}

}  // namespace

// Sets the state the layer loop relies on. It runs again after drawBetween, which may have bound
// its own program, buffers or blending.
void GlCompositor::bindState() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void GlCompositor::draw(Overlay& overlay, int framebufferWidth, int framebufferHeight, const Element* between,
                        const std::function<void()>& drawBetween) {
  if (!program_ || framebufferWidth <= 0 || framebufferHeight <= 0) {
    if (drawBetween) drawBetween();
    return;
  }
  bool betweenDone = !drawBetween;
  auto runBetween = [&] {
    betweenDone = true;
    drawBetween();
    bindState();
  };
  // Textures of layers that are gone, or that hold no pixels any more.
  std::set<std::uint64_t> live;
  for (const OverlayLayer* layer : overlay.layers())
    if (layer->surface) live.insert(layer->uid);
  // A layer that loses its surface and later gets one back starts again with a fresh texture from
  // textureFor.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
  }

  // Overlay pixels map onto the whole framebuffer, whatever the surfaces' own scale (a window
  // larger than the display gets surfaces drawn smaller and stretched).
  const float viewWidth = overlay.width() > 0 ? overlay.width() : static_cast<float>(framebufferWidth);
  const float viewHeight = overlay.height() > 0 ? overlay.height() : static_cast<float>(framebufferHeight);
  // Device pixels per overlay pixel: a framebuffer 1920 wide over an overlay 1280 wide gives 1.5.
  const float deviceX = static_cast<float>(framebufferWidth) / viewWidth;
  const float deviceY = static_cast<float>(framebufferHeight) / viewHeight;

  // First every upload and every layer's quads, so that the frame's vertices go up at once.
  std::vector<Batch> batches;
  vertices_.clear();
  for (OverlayLayer* layer : overlay.layers()) {
    Batch batch;
    batch.layer = layer;
    if (layer->surface) {
      Texture& texture = textureFor(*layer);
      batch.texture = &texture;
      // Hidden layers are uploaded too, so their changed lists don't pile up. This has to come
      // before addQuads, which uses the texture size and ink tiles that upload sets.
      if (layer->resized || !layer->changed.empty()) upload(*layer, texture);
      if (layer->visible && layer->opacity > 0.0f) {
        addQuads(*layer, texture, viewWidth, viewHeight, batch);
        // Texels that land on whole device pixels need no filtering, and are much cheaper to
        // draw without it on a software rasterizer; the picture is the same.
        const Affine& t = layer->transform;
        // At 1.5 device pixels per overlay pixel, an unmoved layer starting at x 10 begins on
        // device pixel 15 and can pass; one starting at 11 begins at 16.5 and is filtered.
        batch.pixelExact = t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && std::fabs(layer->scale - deviceX) < 1e-4f &&
                           std::fabs(layer->scale - deviceY) < 1e-4f && whole((layer->bounds.x + t.tx) * deviceX) &&
                           whole((layer->bounds.y + t.ty) * deviceY);
      }
    }
    batches.push_back(batch);
  }

  bindState();
  if (!vertices_.empty()) {
    const std::size_t floats = vertices_.size();
    if (floats > vboFloats_) vboFloats_ = floats;
    // A fresh store each frame: the rasterizer may still be reading last frame's vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboFloats_ * sizeof(float)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats * sizeof(float)), vertices_.data());
  }
  for (const Batch& batch : batches) {
    // Tested before the count, so a hidden or empty layer of the subtree still marks the place for
    // the callback.
    if (!betweenDone && within(batch.layer->element, between)) runBetween();
    if (batch.count <= 0) continue;
    Texture& texture = *batch.texture;
    glBindTexture(GL_TEXTURE_2D, texture.id);
    const int filter = batch.pixelExact ? GL_NEAREST : GL_LINEAR;
    // The filter is stored in the texture object, so it is set only when it differs from the one
    // last used.
    if (texture.filter != filter) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      texture.filter = filter;
    }
    glUniform1f(uOpacity_, batch.layer->opacity);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
  }
  // A null between also ends up here, so the callback then draws over every layer.
  if (!betweenDone) runBetween();
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace overlay
