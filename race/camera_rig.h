// The view of the race: the chase camera behind the player's kart, the orbiting camera in the
// menu, the field of view that widens with speed and boost, the lights and sky objects that
// travel with the kart, the render size, and the two-step lowering of render quality when the
// frame rate stays low during a race.
#pragma once

#include <glm/glm.hpp>

#include "platform/gfx/scene.h"

namespace race {

class Kart;

// What the renderer is asked to do; the host's renderer reads it every frame.
struct RenderSettings {
  int width = 1;             // window client size, logical pixels
  int height = 1;
  float displayScale = 1.0f; // device pixels per logical pixel
  float pixelRatio = 1.0f;   // render pixels per logical pixel
  bool shadows = true;
};

// The scene objects the rig moves. Any of the nodes may be absent.
struct ViewObjects {
  gfx::Camera* camera = nullptr;
  gfx::Node* sun = nullptr;        // directional light that casts the shadows
  gfx::Node* clouds = nullptr;     // cloud ring
  gfx::Node* sunSprite = nullptr;
  gfx::Node* menuDisc = nullptr;
  RenderSettings* render = nullptr;
};

class CameraRig {
 public:
  static constexpr float kBaseFov = 62.0f;
  static constexpr float kTallFov = 72.0f;
  static constexpr float kSlowFps = 28.0f;
  static constexpr float kSlowSeconds = 3.0f;

  explicit CameraRig(ViewObjects view = {}) : view_(view) {}

  // Moves camera, field of view and the following objects after a simulated frame.
  void update(float dt, const Kart& kart, bool menu);
  // Fits the render target and the camera to the window.
  void resize(int width, int height);
  // Counts time below 28 fps while racing; after 3 s lowers the quality one level.
  void adaptQuality(float dt, double fps, bool racing);

  const ViewObjects& view() const { return view_; }

  glm::vec3 position{0.0f, 30.0f, -60.0f};
  glm::vec3 look{0.0f};
  float orbit = 0.0f;
  float fov = kBaseFov;
  int quality = 2;
  float slowTime = 0.0f;

 private:
  bool tall() const;
  void applyQuality();

  ViewObjects view_;
  int width_ = 1;
  int height_ = 1;
};

}  // namespace race
