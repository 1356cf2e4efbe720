// A linked OpenGL shader program with the uniform locations the renderer sets.
//
// Programs are built from the variant sources of `shader_source.h`. Locations are looked up
// once at link time; a location of -1 means the variant does not use that uniform, and setting
// it is a harmless no-op in OpenGL.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace gfx {

struct ProgramUniforms {
  GLint model = -1;
  GLint normalMatrix = -1;
  GLint color = -1;
  GLint opacity = -1;
  GLint emissive = -1;
  GLint alphaTest = -1;
  GLint uvScale = -1;
  GLint pointSize = -1;
  GLint spriteScale = -1;
  GLint map = -1;
  GLint emissiveMap = -1;
  GLint shadowMap = -1;
  GLint receiveShadow = -1;
  GLint emissiveFromMap = -1;
  GLint lighting = -1;
};

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure `ok()` is false and `error()` holds the driver's log.
  bool build(const std::string& vertexSource, const std::string& fragmentSource);
  bool ok() const { return id_ != 0; }
  GLuint id() const { return id_; }
  const std::string& error() const { return error_; }
  const ProgramUniforms& uniforms() const { return uniforms_; }

 private:
  GLuint id_ = 0;
  std::string error_;
  ProgramUniforms uniforms_;
};

}  // namespace gfx
