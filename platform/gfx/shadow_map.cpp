#include "platform/gfx/shadow_map.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/gl_state.h"

namespace gfx {

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  size_ = 0;
}

bool ShadowMap::ensure(int size) {
  if (size < 16) size = 16;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (size > maxSize) size = maxSize;
  if (fbo_ && size == size_) return true;
  release();
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Sixteen bits split the light's depth range (219 m for the sun) into 3.3 mm steps, far finer
  // than the bias; the map is half the size of a 24-bit one, and half as much to clear each frame.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // The receivers' filter reads whole texels and compares them itself.
  setTextureSampling(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) release();
  return complete;
}

void ShadowMap::bindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
}

glm::mat4 ShadowMap::viewProjection(const glm::vec3& position, const DirectionalLightData& light) {
  glm::vec3 dir = light.target - position;
  if (glm::dot(dir, dir) < 1e-10f) dir = glm::vec3(0.0f, -1.0f, 0.0f);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (std::abs(glm::dot(glm::normalize(dir), up)) > 0.999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::mat4 view = glm::lookAt(position, position + dir, up);
  const glm::mat4 projection = glm::ortho(light.shadowLeft, light.shadowRight, light.shadowBottom, light.shadowTop,
                                          light.shadowNear, light.shadowFar);
  return projection * view;
}

}  // namespace gfx
