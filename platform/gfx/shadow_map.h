// The depth map of the directional light that casts shadows.
//
// The light looks from its world position at its target through an orthographic box (left,
// right, top, bottom, near, far of its light record). Casters are drawn into a depth texture that
// the lit materials sample with hardware depth comparison and percentage-closer filtering.
#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>

#include "platform/gfx/scene.h"

namespace gfx {

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // (Re)creates the depth texture for a size × size map. False if the driver refuses it.
  bool ensure(int size);
  void bindForDrawing() const;
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

  // World to light clip space for a light at `position` aimed at `light.target`.
  static glm::mat4 viewProjection(const glm::vec3& position, const DirectionalLightData& light);

 private:
  void release();

  int size_ = 0;
  GLuint texture_ = 0;
  GLuint fbo_ = 0;
};

}  // namespace gfx
