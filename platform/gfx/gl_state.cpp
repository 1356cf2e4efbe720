/*
 * Remembers the last pipeline state sent and calls OpenGL only when a request differs from it. A
 * field at -1 stands for an unknown value, so the first request after reset is sent. State changed
 * behind this mirror would make it skip calls that are needed, so reset has to run before drawing
 * resumes.
 */
#include "platform/gfx/gl_state.h"

#include <string>

namespace gfx {

void setTextureSampling(GLint minFilter, GLint magFilter, GLint wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

bool softwareRasterizer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString gives null without a current context; the name is then empty and counts as
  // hardware.
  const std::string renderer = name ? name : "";
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
    if (renderer.find(software) != std::string::npos) return true;
  return false;
}

void GlState::reset() {
  *this = GlState();
  // program_ and textures_ restart at 0, a real value, so the context is set to match.
  glUseProgram(0);
  glBindVertexArray(0);
  for (int unit = 0; unit < 3; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

void GlState::useProgram(GLuint program) {
  if (program == program_) return;
  glUseProgram(program);
  program_ = program;
}

void GlState::blending(bool enabled, Blending mode) {
  // 0 stands for off and mode + 1 for a blend mode, which keeps both apart from the unknown -1.
  const int want = enabled ? static_cast<int>(mode) + 1 : 0;
  if (want == blend_) return;
  blend_ = want;
  if (!enabled || mode == Blending::None) {
    glDisable(GL_BLEND);
    return;
  }
  // In the non-additive case alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where a GL_SRC_ALPHA factor would give 0.5.
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  if (mode == Blending::Additive)
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlState::depth(bool test, bool write) {
  // Compared as numbers, so that an unknown state (-1) is always set, whichever way is wanted.
  if (static_cast<int>(test) != depthTest_) {
    test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    depthTest_ = test;
  }
  if (static_cast<int>(write) != depthWrite_) {
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    depthWrite_ = write;
  }
}

void GlState::cull(CullMode mode, bool mirrored) {
  const int want = static_cast<int>(mode);
  if (want != cull_) {
    if (mode == CullMode::None) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    cull_ = want;
  }
  if (static_cast<int>(mirrored) != mirrored_) {
    // A mirroring transform reverses the winding of triangles, so clockwise becomes the front.
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    mirrored_ = mirrored;
  }
}

void GlState::polygonOffset(bool enabled, float factor, float units) {
  if (static_cast<int>(enabled) != offset_) {
    enabled ? glEnable(GL_POLYGON_OFFSET_FILL) : glDisable(GL_POLYGON_OFFSET_FILL);
    offset_ = enabled;
  }
  if (enabled && (factor != offsetFactor_ || units != offsetUnits_)) {
    glPolygonOffset(factor, units);
    offsetFactor_ = factor;
    offsetUnits_ = units;
  }
}

void GlState::texture(int unit, GLuint texture) {
  // unit must be 0 to 2, the range of textures_; kUploadUnit lies outside it.
  if (textures_[unit] == texture) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
  textures_[unit] = texture;
}

}  // namespace gfx
