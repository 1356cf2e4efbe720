// Chase and orbit camera, field of view, followers, resize and adaptive quality.
#include "race/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "race/kart.h"

namespace race {

// The pointers are borrowed, so the world must outlive whatever holds the result. The values
// follow the field order of ViewObjects.
ViewObjects ViewObjects::of(world::WorldScene& world, float displayScale) {
  return ViewObjects{&world.camera,        world.sun.get(), world.clouds.get(), world.sunSprite.get(),
                     world.menuDisc.get(), &world.render,   displayScale};
}

bool CameraRig::tall() const { return width_ < height_; }

// In the menu the camera is placed outright on a circle of radius 9; in a race it eases towards a
// wanted place, so the first race frames glide over from wherever the menu left it.
void CameraRig::update(float dt, const Kart& kart, bool menu) {
  const glm::vec3 kp(kart.pos.x, 0.0f, kart.pos.z);
  const glm::vec3 f(std::sin(kart.heading), 0.0f, std::cos(kart.heading));
  if (menu) {
    orbit += (calm ? kCalmOrbitRate : 0.25f) * dt;
    position = glm::vec3(kp.x + 9.0f * std::sin(orbit), 3.2f, kp.z + 9.0f * std::cos(orbit));
    look = glm::vec3(kp.x, 0.9f, kp.z);
  } else {
    const ViewShape& v = shapeOf(cameraView);
    // The distance grows with forward speed only: the chase view at 30 m/s rides 8.5 + 0.04 * 30 =
    // 9.7 m behind, and reversing leaves it at 8.5.
    glm::vec3 wantPos = kp - f * (v.back + v.backPerSpeed * std::max(0.0f, kart.speed));
    wantPos.y = v.height;
    glm::vec3 wantLook = kp + f * v.ahead;
    wantLook.y = v.lookHeight;
    // The exponential share makes the easing independent of frame length and keeps it from
    // overshooting. At 1/60 s the position covers about 11% of what is left and the look point
    // about 15%.
    position += (wantPos - position) * (1.0f - std::exp(-7.0f * dt));
    look += (wantLook - look) * (1.0f - std::exp(-10.0f * dt));
  }

  // Calm drops both terms, not just the boost. Otherwise boosting at 30 m/s adds 10 + 3.6 degrees.
  const float widening = calm ? 0.0f : (kart.boostT > 0.0f ? 10.0f : 0.0f) + 0.12f * std::max(0.0f, kart.speed);
  const float target = (tall() ? kTallFov : kBaseFov) + widening;
  // The cap matters for frames longer than 0.25 s, which would otherwise carry the view past its
  // target.
  fov += (target - fov) * std::min(1.0f, 4.0f * dt);

  if (gfx::Camera* cam = view_.camera) {
    cam->position = position;
    cam->lookAt(look);
    cam->fov = fov;
  }
  // On a reflected circuit the sun stands reflected too, so light and shadows fall as mirrored.
  const float side = mirrored ? -1.0f : 1.0f;
  if (gfx::Node* sun = view_.sun) {
    // Light and target move with the kart by the same amount, so the direction of the light stays
    // constant round the circuit.
    sun->position = glm::vec3(kp.x + side * 40.0f, 80.0f, kp.z + 25.0f);
    sun->directional.target = kp;
  }
  // Following at 0.6 of the kart's position lets the clouds slip slowly behind as it drives.
  if (view_.clouds) view_.clouds->position = glm::vec3(0.6f * kp.x, 0.0f, 0.6f * kp.z);
  if (view_.sunSprite) view_.sunSprite->position = glm::vec3(kp.x + side * 400.0f, 220.0f, kp.z + 250.0f);
  if (view_.menuDisc) {
    view_.menuDisc->position = glm::vec3(kp.x, 0.07f, kp.z);
    view_.menuDisc->visible = menu;
  }
}

// The spheres are taken in order, each from where the one before left the camera. The look point
// stays put, so the camera is aimed again after a move.
void CameraRig::keepClear(std::span<const glm::vec3> centres, float radius) {
  bool moved = false;
  for (const glm::vec3& c : centres) {
    const glm::vec3 d = position - c;
    const float dist = glm::length(d);
    if (dist >= radius) continue;
    // Straight up out of it when the camera sits at its very centre.
    position = c + (dist > 1e-4f ? d / dist : glm::vec3(0.0f, 1.0f, 0.0f)) * radius;
    moved = true;
  }
  if (moved && view_.camera) {
    view_.camera->position = position;
    view_.camera->lookAt(look);
  }
}

void CameraRig::keepOutOf(std::span<const world::PropBox> boxes, float margin) {
  constexpr int kPasses = 4;  // boxes that overlap can hand the camera on to one another
  bool moved = false;
  for (int pass = 0; pass < kPasses; ++pass) {
    bool movedNow = false;
    for (const world::PropBox& prop : boxes) {
      const world::PropBox box{prop.min - glm::vec3(margin), prop.max + glm::vec3(margin)};
      if (!box.contains(position) || box.contains(look)) continue;
      // Where the line from the look point to the camera enters the box: the latest of the
      // three slab entries. The look point is outside, so that is between them.
      const glm::vec3 d = position - look;
      // Fraction of the way from look point to camera. With look at x = 0, camera at 10 and a
      // grown box from 6 to 12, the entries are 0.6 and 1.2; the smaller wins and the camera lands
      // at 6.
      float enter = 0.0f;
      for (int a = 0; a < 3; ++a) {
        // The line hardly moves along this axis, so it gives no usable entry and the division
        // would blow up.
        if (std::abs(d[a]) < 1e-6f) continue;
        const float t0 = (box.min[a] - look[a]) / d[a];
        const float t1 = (box.max[a] - look[a]) / d[a];
        enter = std::max(enter, std::min(t0, t1));
      }
      position = look + d * std::clamp(enter, 0.0f, 1.0f);
      movedNow = true;
    }
    moved = moved || movedNow;
    if (!movedNow) break;
  }
  if (moved && view_.camera) {
    view_.camera->position = position;
    view_.camera->lookAt(look);
  }
}

void CameraRig::resize(int width, int height) {
  // At least 1 each way, so a window of zero size cannot divide by zero in the aspect.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  fov = tall() ? kTallFov : kBaseFov;
  if (gfx::Camera* cam = view_.camera) {
    cam->aspect = static_cast<float>(width_) / static_cast<float>(height_);
    cam->fov = fov;
  }
}

void CameraRig::adaptQuality(float dt, double fps, bool racing) {
  if (!racing || quality <= 0 || fixedQuality_ >= 0) return;
  if (fps < kSlowFps) {
    slowTime += dt;
  } else {
    // Good frames pay slow time back at the same rate: 2 s slow and then 1 s fast leaves 1 s on
    // the count.
    slowTime = std::max(0.0f, slowTime - dt);
  }
  if (slowTime < kSlowSeconds) return;
  // Starts the count afresh, so the next level down takes another full 3 s.
  slowTime = 0.0f;
  --quality;
  applyQuality();
  resize(width_, height_);
}

void CameraRig::fixQuality(int level) {
  fixedQuality_ = std::clamp(level, -1, 2);
  // With -1 the level returns to 2 and adaptQuality may lower it again.
  const int wanted = fixedQuality_ >= 0 ? fixedQuality_ : 2;
  if (wanted == quality) return;
  quality = wanted;
  slowTime = 0.0f;
  applyQuality();
  resize(width_, height_);
}

// Level 2 restores the whole settings object as it stood when the rig was built; the lower levels
// change only pixel ratio and shadows.
void CameraRig::applyQuality() {
  world::RenderSettings* r = view_.render;
  if (!r) return;
  if (quality == 2) *r = startRender_;
  if (quality == 1) {
    r->pixelRatio = 1.0f;
    r->shadows = startRender_.shadows;  // back up from the lowest level
  }
  if (quality == 0) {
    r->shadows = false;
    // A display scale of 1 gives 0.75; a scale of 2 would give 1.5 and is held to 1.
    r->pixelRatio = std::min(1.0f, 0.75f * view_.displayScale);
  }
}

}  // namespace race
