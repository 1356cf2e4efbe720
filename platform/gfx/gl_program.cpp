/*
 * Compiles a vertex and a fragment shader, links them and prepares the program for drawing. Each
 * stage goes through one compile helper; after the link, the uniform locations are recorded and
 * the samplers get their texture units. The driver's messages end up in `error_`, and `id_` is set
 * only once a link has succeeded. An OpenGL context must be current while building and when a
 * built program is destroyed.
 */
#include "platform/gfx/gl_program.h"

#include <vector>

#include "platform/gfx/shader_source.h"

namespace gfx {

namespace {

// Returns the shader's name, or 0 with the stage and the driver's log in `error`. GL never uses 0
// as a shader name, so callers can test for it.
GLuint compile(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint status = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (status == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the closing null and is 0 when there is no log; the one zeroed
  // byte kept then makes `log.data()` an empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const std::string& vertexSource, const std::string& fragmentSource) {
  error_.clear();
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error_);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error_);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute locations take effect at the next link, so they must be bound before glLinkProgram.
  bindAttributeLocations(program);
  glLinkProgram(program);
  // Both shaders are still attached, so GL only marks them here and frees them together with the
  // program, whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint status = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  if (status != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error_ = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return false;
  }
  id_ = program;

  // A GLSL 3.30 shader cannot state a block's binding point itself, so it is assigned here. A
  // program without an active block of that name gives GL_INVALID_INDEX and is left alone.
  GLuint block = glGetUniformBlockIndex(program, "Frame");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, kFrameBlockBinding);

  auto& u = uniforms_;
  u.model = glGetUniformLocation(program, "uModel");
  u.normalMatrix = glGetUniformLocation(program, "uNormalMatrix");
  u.color = glGetUniformLocation(program, "uColor");
  u.opacity = glGetUniformLocation(program, "uOpacity");
  u.emissive = glGetUniformLocation(program, "uEmissive");
  u.alphaTest = glGetUniformLocation(program, "uAlphaTest");
  u.uvScale = glGetUniformLocation(program, "uUvScale");
  u.pointSize = glGetUniformLocation(program, "uPointSize");
  u.spriteScale = glGetUniformLocation(program, "uSpriteScale");
  u.map = glGetUniformLocation(program, "uMap");
  u.emissiveMap = glGetUniformLocation(program, "uEmissiveMap");
  u.shadowMap = glGetUniformLocation(program, "uShadowMap");
  u.receiveShadow = glGetUniformLocation(program, "uReceiveShadow");
  u.emissiveFromMap = glGetUniformLocation(program, "uEmissiveFromMap");
  u.lighting = glGetUniformLocation(program, "uLighting");
  // glUniform1i writes to the program in use, hence the switch. The values are stored in the
  // program, so setting the sampler units once is enough for later draws.
  glUseProgram(program);
  if (u.map >= 0) glUniform1i(u.map, kMapUnit);
  if (u.emissiveMap >= 0) glUniform1i(u.emissiveMap, kEmissiveMapUnit);
  if (u.shadowMap >= 0) glUniform1i(u.shadowMap, kShadowMapUnit);
  glUseProgram(0);
  return true;
}

}  // namespace gfx
