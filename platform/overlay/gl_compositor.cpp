#include "platform/overlay/gl_compositor.h"

#include <epoxy/gl.h>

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

GlCompositor::~GlCompositor() {
  for (auto& [uid, t] : textures_) glDeleteTextures(1, &t.id);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool GlCompositor::init() {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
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
  glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void GlCompositor::upload(OverlayLayer& layer, Texture& texture) {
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
  } else {
    for (const PixelRect& r : layer.changed) {
      glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
      glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
      glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_BGRA, GL_UNSIGNED_BYTE, data);
    }
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  layer.changed.clear();
  layer.resized = false;
}

namespace {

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
  // Textures of layers that are gone.
  std::set<std::uint64_t> live;
  for (const OverlayLayer* layer : overlay.layers()) live.insert(layer->uid);
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
  }

  bindState();
  // Overlay pixels map onto the whole framebuffer, whatever the surfaces' own scale (a window
  // larger than the display gets surfaces drawn smaller and stretched).
  const float viewWidth = overlay.width() > 0 ? overlay.width() : static_cast<float>(framebufferWidth);
  const float viewHeight = overlay.height() > 0 ? overlay.height() : static_cast<float>(framebufferHeight);
  for (OverlayLayer* layer : overlay.layers()) {
    if (!betweenDone && within(layer->element, between)) runBetween();
    if (!layer->surface) continue;
    Texture& texture = textures_[layer->uid];
    if (!texture.id) {
      glGenTextures(1, &texture.id);
      glBindTexture(GL_TEXTURE_2D, texture.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      layer->resized = true;
    }
    if (layer->resized || !layer->changed.empty()) upload(*layer, texture);
    if (!layer->visible || layer->opacity <= 0.0f) continue;
    // Corners of the layer in overlay pixels, through its transform, to clip space.
    const Rect& b = layer->bounds;
    const float corners[4][2] = {{b.x, b.y}, {b.right(), b.y}, {b.x, b.bottom()}, {b.right(), b.bottom()}};
    const float uvs[4][2] = {{0, 0}, {1, 1}, {0, 1}, {1, 1}};
    float vertices[16];
    for (int i = 0; i < 4; ++i) {
      float x = corners[i][0], y = corners[i][1];
      layer->transform.apply(x, y);
      vertices[i * 4 + 0] = 2.0f * x / viewWidth - 1.0f;
      vertices[i * 4 + 1] = 1.0f - 2.0f * y / viewHeight;
      vertices[i * 4 + 2] = uvs[i][0];
      vertices[i * 4 + 3] = uvs[i][1];
    }
    // The surface may be a little larger than the bounds (whole device pixels): sample only
    // the part the bounds cover.
    const float uMax = b.w * layer->scale / static_cast<float>(texture.width);
    const float vMax = b.h * layer->scale / static_cast<float>(texture.height);
    vertices[1 * 4 + 2] = uMax;
    vertices[1 * 4 + 3] = 0;
    vertices[2 * 4 + 3] = vMax;
    vertices[3 * 4 + 2] = uMax;
    vertices[3 * 4 + 3] = vMax;
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glUniform1f(uOpacity_, layer->opacity);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  if (!betweenDone) runBetween();
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace overlay
