// A small mirror of the OpenGL pipeline state the renderer changes per draw, so that a state
// already set is not sent to the driver again. `reset` forgets everything (at the start of a
// frame, since other drawing code may have touched the context in between). Uploads use
// texture unit kUploadUnit, which drawing never samples, so they leave this mirror true.
#pragma once

#include <epoxy/gl.h>

#include "platform/gfx/scene.h"

namespace gfx {

enum class CullMode { None, Back, Front };

constexpr int kUploadUnit = 3;

// Filtering and wrapping of the texture bound to GL_TEXTURE_2D on the active unit.
void setTextureSampling(GLint minFilter, GLint magFilter, GLint wrap);

// Whether the current context rasterizes on the CPU (llvmpipe, softpipe, SwiftShader, Microsoft's
// GDI renderer): there every extra sample or texture tap costs as much as the pixel itself.
bool softwareRasterizer();

class GlState {
 public:
  void reset();
  void useProgram(GLuint program);
  void blending(bool enabled, Blending mode);
  void depth(bool test, bool write);
  void cull(CullMode mode, bool mirrored);
  void polygonOffset(bool enabled, float factor, float units);
  void texture(int unit, GLuint texture);

 private:
  GLuint program_ = 0;
  int blend_ = -1;
  int depthTest_ = -1, depthWrite_ = -1;
  int cull_ = -1, mirrored_ = -1;
  int offset_ = -1;
  float offsetFactor_ = 0.0f, offsetUnits_ = 0.0f;
  GLuint textures_[3]{};
};

}  // namespace gfx
