// The view of the race: the chase camera behind the player's kart, the orbiting camera in the
// menu, the field of view that widens with speed and boost, the lights and sky objects that
// travel with the kart, the render size, and the two-step lowering of render quality when the
// frame rate stays low during a race.
#pragma once

#include <span>

#include <glm/glm.hpp>

#include "platform/gfx/scene.h"
#include "race/game_settings.h"
#include "world/prop_bounds.h"
#include "world/render_settings.h"
#include "world/world_scene.h"

namespace race {

class Kart;

// The scene objects the rig moves and the renderer settings it lowers. Any may be absent.
struct ViewObjects {
  gfx::Camera* camera = nullptr;
  gfx::Node* sun = nullptr;     // directional light that casts the shadows
  gfx::Node* clouds = nullptr;  // cloud ring
  gfx::Node* sunSprite = nullptr;
  gfx::Node* menuDisc = nullptr;
  world::RenderSettings* render = nullptr;
  float displayScale = 1.0f;  // device pixels per logical pixel

  // The fixed objects of the world's scene.
  static ViewObjects of(world::WorldScene& world, float displayScale);
};

class CameraRig {
 public:
  static constexpr float kBaseFov = 62.0f;
  static constexpr float kTallFov = 72.0f;
  static constexpr float kSlowFps = 28.0f;
  static constexpr float kSlowSeconds = 3.0f;
  static constexpr float kCalmOrbitRate = 0.05f;  // radians a second with reduced motion
  // How far the camera keeps from a prop: the near plane (1 m off) reaches out to about 1.6 m at
  // its corners in the widest view.
  static constexpr float kPropClearance = 1.7f;

  // The shape of a race view: how far behind (and how much more per m/s) and how high the camera
  // rides, and how far ahead and how high it looks.
  struct ViewShape {
    float back, backPerSpeed, height, ahead, lookHeight;
  };
  static constexpr ViewShape kChase{8.5f, 0.04f, 3.6f, 4.0f, 1.1f};
  static constexpr ViewShape kHigh{12.0f, 0.05f, 7.5f, 20.0f, 2.5f};
  static const ViewShape& shapeOf(CameraView view) { return view == CameraView::high ? kHigh : kChase; }

  explicit CameraRig(ViewObjects view = {}) : view_(view) {
    if (view_.render) startRender_ = *view_.render;
  }

  // Moves camera, field of view and the following objects after a simulated frame.
  void update(float dt, const Kart& kart, bool menu);
  // Moves the camera out of any of the spheres (centre, `radius`) it has come into, so that the
  // near plane never cuts through what they hold; call after `update`.
  void keepClear(std::span<const glm::vec3> centres, float radius);
  // Pulls the camera in along its line of sight until it stands `margin` outside every prop box
  // it has come into, so that the near plane never cuts a prop; the chase eases it back out once
  // it is clear. A box that holds the look point is passed through. Call after `update`.
  void keepOutOf(std::span<const world::PropBox> boxes, float margin);
  // Fits the render target and the camera to the window.
  void resize(int width, int height);
  // Counts time below 28 fps while racing; after 3 s lowers the quality one level.
  void adaptQuality(float dt, double fps, bool racing);
  // Holds the quality at `level` (2, 1 or 0) for good, raising it too if need be; -1 goes back
  // to the adaptive ladder from the top level.
  void fixQuality(int level);
  bool qualityFixed() const { return fixedQuality_ >= 0; }

  const ViewObjects& view() const { return view_; }
  // The window's client size in logical pixels, as the last resize gave it.
  int width() const { return width_; }
  int height() const { return height_; }

  glm::vec3 position{0.0f, 30.0f, -60.0f};
  glm::vec3 look{0.0f};
  float orbit = 0.0f;
  float fov = kBaseFov;
  int quality = 2;
  float slowTime = 0.0f;
  bool mirrored = false;  // the circuit is reflected: the sun and its disc stand reflected
  // Reduced motion: the field of view stays put and the menu camera turns slowly.
  bool calm = false;
  // The race view: the chase view close behind the kart (the default), or the high one farther
  // back that keeps the whole kart below the horizon and low in the picture, clear of the
  // countdown and the race messages in the middle. The camera eases to a new one.
  CameraView cameraView = CameraView::chase;

 private:
  bool tall() const;
  void applyQuality();

  ViewObjects view_;
  world::RenderSettings startRender_;
  int fixedQuality_ = -1;
  int width_ = 1;
  int height_ = 1;
};

}  // namespace race
