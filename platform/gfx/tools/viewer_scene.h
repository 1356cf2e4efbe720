// The stage of the model viewer: a sky, a ground that takes shadows, the game's daytime lights,
// and a camera that orbits whatever model is shown, framed to its size.
#pragma once

#include "platform/gfx/scene.h"

namespace viewer {

class ViewerScene {
 public:
  ViewerScene();

  // Puts the model on stage (replacing any other) and frames the camera on it.
  void show(const gfx::NodePtr& model);
  // Places the camera on its orbit: yaw and pitch in degrees, distance in model radii.
  void orbit(float yawDegrees, float pitchDegrees, float zoom, float aspect);

  gfx::Scene scene;
  gfx::Camera camera;

 private:
  gfx::NodePtr ground_, sun_, model_;
  glm::vec3 center_{0.0f};
  float radius_ = 1.0f;
};

}  // namespace viewer
