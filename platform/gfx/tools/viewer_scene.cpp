/*
 * Builds the model viewer's stage and fits it to whatever is shown. The constructor makes the sky,
 * lights and ground once; show then measures the model's world bounds into a centre and a radius,
 * and orbit turns those two into a camera position. Ground size, sun distance, shadow box and
 * camera range scale with the radius, so small and large models are framed alike. show leaves the
 * camera where it was, so orbit has to follow it before drawing.
 */
#include "platform/gfx/tools/viewer_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gfx/color.h"

namespace viewer {

namespace {

std::shared_ptr<gfx::Texture> skyGradient(const char* top, const char* bottom) {
  auto t = std::make_shared<gfx::Texture>();
  t->width = 2;
  t->height = 256;
  const gfx::Rgba8 a = gfx::parseColor(top).value_or(gfx::Rgba8{});
  const gfx::Rgba8 b = gfx::parseColor(bottom).value_or(gfx::Rgba8{});
  for (int y = 0; y < 256; ++y) {
    // Dividing by 255, not 256, makes the last row exactly the bottom colour. A channel going from
    // 126 to 223 is 145 at row 51, where k is 0.2.
    const float k = static_cast<float>(y) / 255.0f;
    auto mix = [k](std::uint8_t p, std::uint8_t q) {
      return static_cast<std::uint8_t>(std::lround(p + (static_cast<float>(q) - p) * k));
    };
    for (int x = 0; x < 2; ++x) t->rgba.insert(t->rgba.end(), {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255});
  }
  return t;
}

}  // namespace

ViewerScene::ViewerScene() {
  scene.background = skyGradient("#7ec8ff", "#dff1ff");
  auto hemi = std::make_shared<gfx::Node>(gfx::NodeKind::HemisphereLight);
  hemi->hemisphere = {gfx::linearFromHex("#dff1ff"), gfx::linearFromHex("#4f7a35"), 1.15f};
  scene.root->add(hemi);
  sun_ = std::make_shared<gfx::Node>(gfx::NodeKind::DirectionalLight);
  sun_->directional.color = gfx::linearFromHex("#fff3dc");
  sun_->directional.intensity = 2.4f;
  sun_->directional.castShadow = true;
  scene.root->add(sun_);

  auto plane = std::make_shared<gfx::Geometry>();
  // The corners run counter-clockwise seen from above, matching the upward normals. Half the side
  // is 1, so the scale set in show is half the ground's width.
  plane->positions = {{-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
  plane->normals.assign(4, glm::vec3(0, 1, 0));
  plane->indices = {0, 1, 2, 0, 2, 3};
  auto grass = std::make_shared<gfx::Material>();
  grass->color = gfx::linearFromHex("#5d8f3e");
  ground_ = gfx::Node::mesh(plane, grass, "ground");
  ground_->receiveShadow = true;
  scene.root->add(ground_);
}

void ViewerScene::show(const gfx::NodePtr& model) {
  if (model_) model_->removeFromParent();
  model_ = model;
  scene.root->add(model_);

  // The box starts inside out, so the first point sets both corners. If it is still inside out
  // after the walk, the model had no points and is treated as a dot at the origin.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  model_->traverse([&](gfx::Node& n) {
    if (!n.geometry) return;
    const glm::mat4 world = n.worldMatrix();
    for (const glm::vec3& p : n.geometry->positions) {
      const glm::vec3 w(world * glm::vec4(p, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  });
  if (lo.x > hi.x) lo = hi = glm::vec3(0.0f);
  center_ = (lo + hi) * 0.5f;
  // Half the box's diagonal: a 2 x 2 x 1 box gives 1.5. The lower limit keeps the camera distance
  // and shadow box from shrinking to nothing.
  radius_ = std::max(glm::length(hi - lo) * 0.5f, 0.01f);

  ground_->position = glm::vec3(center_.x, lo.y, center_.z);
  ground_->scale = glm::vec3(radius_ * 40.0f);
  const float reach = radius_ * 3.0f;
  // The sun stands 6 radii from the centre and the shadow range ends at 12, so the model, between
  // 5 and 7, lies well inside it.
  sun_->position = center_ + glm::normalize(glm::vec3(40, 80, 25)) * reach * 2.0f;
  sun_->directional.target = center_;
  auto& d = sun_->directional;
  d.shadowLeft = d.shadowBottom = -reach;
  d.shadowRight = d.shadowTop = reach;
  d.shadowNear = 0.01f;
  d.shadowFar = reach * 4.0f;
  d.shadowNormalBias = radius_ * 0.01f;
}

void ViewerScene::orbit(float yawDegrees, float pitchDegrees, float zoom, float aspect) {
  const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
  // The distance at which the radius fills half the field of view, plus a fifth as margin. Yaw 0
  // and pitch 0 look from +z, yaw 90 from +x.
  const float distance = radius_ / std::tan(glm::radians(camera.fov) * 0.5f) * 1.2f * zoom;
  camera.aspect = aspect;
  camera.near = std::max(distance * 0.01f, 0.001f);
  camera.far = distance * 100.0f;
  camera.position =
      center_ + distance * glm::vec3(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
  camera.lookAt(center_);
}

}  // namespace viewer
