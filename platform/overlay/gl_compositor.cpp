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
layout(location = 2) in vec2 backdropUv;
out vec2 texCoord;
out vec2 backdropCoord;
void main() {
  texCoord = uv;
  backdropCoord = backdropUv;
  gl_Position = vec4(position, 0.0, 1.0);
}
)";

// A layer's surface, over its backdrop strip where it has one, faded as one picture
// (premultiplied alpha). Outside the surface the texture's border is transparent. One program
// serves both kinds of quad: each program costs a software rasterizer a compile and a megabyte.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 texCoord;
in vec2 backdropCoord;
out vec4 colour;
uniform sampler2D layerTexture;
uniform sampler2D backdropTexture;
uniform float opacity;
uniform bool hasSurface;
uniform bool hasBackdrop;
void main() {
  vec4 over = vec4(0.0);
  if (hasSurface) over = texture(layerTexture, texCoord);
  if (hasBackdrop) over += (1.0 - over.a) * texture(backdropTexture, backdropCoord);
  colour = over * opacity;
}
)";

constexpr int kVertexFloats = 6;  // position, surface texture coordinates, backdrop texture coordinates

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

GLuint link(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

GLuint makeTexture(GLint wrap) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

void setFilter(GLuint id, int filter, int& current) {
  glBindTexture(GL_TEXTURE_2D, id);
  if (current == filter) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  current = filter;
}

}  // namespace

GlCompositor::~GlCompositor() {
  for (auto& [uid, t] : textures_) release(t);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void GlCompositor::release(Texture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  if (t.backdrop) glDeleteTextures(1, &t.backdrop);
  t = Texture();
}

bool GlCompositor::init() {
  program_ = link(kVertexShader, kFragmentShader);
  if (!program_) return false;
  uOpacity_ = glGetUniformLocation(program_, "opacity");
  uHasSurface_ = glGetUniformLocation(program_, "hasSurface");
  uHasBackdrop_ = glGetUniformLocation(program_, "hasBackdrop");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "layerTexture"), 0);
  glUniform1i(glGetUniformLocation(program_, "backdropTexture"), 1);
  glUseProgram(0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  for (GLuint attribute = 0; attribute < 3; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, kVertexFloats * sizeof(float),
                          reinterpret_cast<void*>(attribute * 2 * sizeof(float)));
  }
  glBindVertexArray(0);
  return true;
}

void GlCompositor::upload(OverlayLayer& layer, Texture& texture) {
  if (!texture.id) {
    // Outside the surface, the backdrop's quad samples its transparent border.
    texture.id = makeTexture(GL_CLAMP_TO_BORDER);
    texture.filter = GL_LINEAR;
    layer.resized = true;
  }
  cairo_surface_t* s = layer.surface;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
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
    for (const PixelRect& r : layer.changed) {
      glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
      glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
      glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_BGRA, GL_UNSIGNED_BYTE, data);
      texture.ink.scan(s, r);
    }
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  layer.changed.clear();
  layer.resized = false;
}

void GlCompositor::uploadBackdrop(LayerBackdrop& backdrop, Texture& texture) {
  if (!texture.backdrop) {
    texture.backdrop = makeTexture(GL_CLAMP_TO_EDGE);
    texture.backdropFilter = GL_LINEAR;
  } else if (!backdrop.changed) {
    return;
  }
  cairo_surface_t* s = backdrop.strip.get();
  glBindTexture(GL_TEXTURE_2D, texture.backdrop);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), 0,
               GL_BGRA, GL_UNSIGNED_BYTE, cairo_image_surface_get_data(s));
  backdrop.changed = false;
}

namespace {

// The tolerance absorbs float rounding: 12.0004 counts as whole, 12.01 does not.
bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

}  // namespace

// Two triangles for every run of inked tiles, in clip space through the layer's transform; where
// the layer has a backdrop, one quad over its inked part draws the surface and the backdrop
// together, and the runs keep only what lies outside it.
void GlCompositor::addQuads(const OverlayLayer& layer, const Texture& texture, float viewWidth, float viewHeight,
                            Batch& batch) {
  const Rect& b = layer.bounds;
  const float scale = layer.scale > 0.0f ? layer.scale : 1.0f;
  const LayerBackdrop* backdrop = layer.backdrop && !layer.backdrop->inked.empty() ? layer.backdrop.get() : nullptr;
  const float texWidth = static_cast<float>(std::max(texture.width, 1));
  const float texHeight = static_cast<float>(std::max(texture.height, 1));
  // A quad from (px0, py0) to (px1, py1) in the surface's device pixels.
  auto quad = [&](float px0, float py0, float px1, float py1) {
    const float corners[4][2] = {{px0, py0}, {px1, py0}, {px0, py1}, {px1, py1}};
    float q[4][kVertexFloats];
    for (int i = 0; i < 4; ++i) {
      const float ox = b.x + corners[i][0] / scale, oy = b.y + corners[i][1] / scale;
      float x = ox, y = oy;
      layer.transform.apply(x, y);
      q[i][0] = 2.0f * x / viewWidth - 1.0f;
      q[i][1] = 1.0f - 2.0f * y / viewHeight;
      q[i][2] = corners[i][0] / texWidth;
      q[i][3] = corners[i][1] / texHeight;
      q[i][4] = backdrop ? (ox - backdrop->box.x) / backdrop->box.w : 0.0f;
      q[i][5] = backdrop ? (oy - backdrop->box.y) / backdrop->box.h : 0.0f;
    }
    for (int i : {0, 1, 2, 2, 1, 3}) vertices_.insert(vertices_.end(), q[i], q[i] + kVertexFloats);
  };
  float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // the backdrop's inked part in the surface's pixels
  batch.backdropFirst = static_cast<int>(vertices_.size() / kVertexFloats);
  if (backdrop) {
    const Rect& r = backdrop->inked;
    bx0 = (r.x - b.x) * scale;
    by0 = (r.y - b.y) * scale;
    bx1 = (r.right() - b.x) * scale;
    by1 = (r.bottom() - b.y) * scale;
    quad(bx0, by0, bx1, by1);
  }
  batch.first = static_cast<int>(vertices_.size() / kVertexFloats);
  batch.backdropCount = batch.first - batch.backdropFirst;
  if ((layer.surface || layer.parked) && texture.id) {
    // The surface may be a little larger than the bounds (whole device pixels): use only the
    // part the bounds cover.
    const float usedWidth = std::min(b.w * scale, static_cast<float>(texture.width));
    const float usedHeight = std::min(b.h * scale, static_cast<float>(texture.height));
    for (const PixelRect& r : texture.ink.runs()) {
      const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
      const float x1 = std::min(static_cast<float>(r.x + r.w), usedWidth);
      const float y1 = std::min(static_cast<float>(r.y + r.h), usedHeight);
      if (x1 <= x0 || y1 <= y0) continue;
      if (!backdrop || x1 <= bx0 || x0 >= bx1 || y1 <= by0 || y0 >= by1) {
        quad(x0, y0, x1, y1);
        continue;
      }
      // The run less the backdrop's part: above, below, then beside it.
      if (y0 < by0) quad(x0, y0, x1, by0);
      if (y1 > by1) quad(x0, by1, x1, y1);
      const float my0 = std::max(y0, by0), my1 = std::min(y1, by1);
      if (x0 < bx0) quad(x0, my0, bx0, my1);
      if (x1 > bx1) quad(bx1, my0, x1, my1);
    }
  }
  batch.count = static_cast<int>(vertices_.size() / kVertexFloats) - batch.first;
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

void GlCompositor::bindState() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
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
    if (layer->surface || layer->parked || layer->backdrop) live.insert(layer->uid);
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    release(it->second);
    it = textures_.erase(it);
  }

  // Overlay pixels map onto the whole framebuffer, whatever the surfaces' own scale (a window
  // larger than the display gets surfaces drawn smaller and stretched).
  const float viewWidth = overlay.width() > 0 ? overlay.width() : static_cast<float>(framebufferWidth);
  const float viewHeight = overlay.height() > 0 ? overlay.height() : static_cast<float>(framebufferHeight);
  const float deviceX = static_cast<float>(framebufferWidth) / viewWidth;
  const float deviceY = static_cast<float>(framebufferHeight) / viewHeight;

  // First every upload and every layer's quads, so that the frame's vertices go up at once.
  std::vector<Batch> batches;
  vertices_.clear();
  for (OverlayLayer* layer : overlay.layers()) {
    Batch batch;
    batch.layer = layer;
    if (layer->surface || layer->parked || layer->backdrop) {
      Texture& texture = textures_[layer->uid];
      batch.texture = &texture;
      if (layer->surface && (layer->resized || !layer->changed.empty() || !texture.id)) upload(*layer, texture);
      // A parked layer's pixels are only in its texture: without one (a new compositor), it
      // is painted again for the next frame.
      if (layer->parked && !texture.id) layer->damage.push_back(layer->bounds);
      if (!layer->surface && !layer->parked && texture.id) {
        glDeleteTextures(1, &texture.id);
        texture.id = 0;
        texture.width = texture.height = 0;
      }
      if (layer->backdrop) uploadBackdrop(*layer->backdrop, texture);
      if (!layer->backdrop && texture.backdrop) {
        glDeleteTextures(1, &texture.backdrop);
        texture.backdrop = 0;
      }
      if (layer->visible && layer->opacity > 0.0f) {
        addQuads(*layer, texture, viewWidth, viewHeight, batch);
        // Texels that land on whole device pixels need no filtering, and are much cheaper to
        // draw without it on a software rasterizer; the picture is the same.
        const Affine& t = layer->transform;
        const Rect& at = layer->surface || layer->parked ? layer->bounds : layer->backdrop->box;
        batch.pixelExact = t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && std::fabs(layer->scale - deviceX) < 1e-4f &&
                           std::fabs(layer->scale - deviceY) < 1e-4f && whole((at.x + t.tx) * deviceX) &&
                           whole((at.y + t.ty) * deviceY);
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
    if (!betweenDone && within(batch.layer->element, between)) runBetween();
    if (batch.count <= 0 && batch.backdropCount <= 0) continue;
    Texture& texture = *batch.texture;
    const int filter = batch.pixelExact ? GL_NEAREST : GL_LINEAR;
    if (batch.backdropCount > 0) {
      glActiveTexture(GL_TEXTURE1);
      setFilter(texture.backdrop, filter, texture.backdropFilter);
      glActiveTexture(GL_TEXTURE0);
      if (texture.id)
        setFilter(texture.id, filter, texture.filter);
      else
        glBindTexture(GL_TEXTURE_2D, 0);
      glUniform1f(uOpacity_, batch.layer->opacity);
      glUniform1i(uHasSurface_, texture.id ? 1 : 0);
      glUniform1i(uHasBackdrop_, 1);
      glDrawArrays(GL_TRIANGLES, batch.backdropFirst, batch.backdropCount);
    }
    if (batch.count <= 0) continue;
    setFilter(texture.id, filter, texture.filter);
    glUniform1f(uOpacity_, batch.layer->opacity);
    glUniform1i(uHasSurface_, 1);
    glUniform1i(uHasBackdrop_, 0);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
  }
  if (!betweenDone) runBetween();
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace overlay
