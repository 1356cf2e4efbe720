// Textures, materials and meshes of the items, painted on a 2D canvas where they are images.
#include "race/item_art.h"

#include <cmath>

#include "platform/canvas/canvas_texture.h"
#include "platform/gfx/color.h"
#include "race/mesh_shapes.h"

namespace race::item_art {

namespace {

constexpr float kPi = 3.14159265358979323846f;

std::shared_ptr<gfx::Texture> clamped(std::shared_ptr<gfx::Texture> t) {
  t->repeat = false;
  return t;
}

std::shared_ptr<gfx::Material> lambert(const char* color) {
  auto m = std::make_shared<gfx::Material>();
  m->color = gfx::linearFromHex(color);
  return m;
}

}  // namespace

std::shared_ptr<gfx::Texture> boxFaceTexture() {
  return clamped(canvas::canvasTexture(128, 128, [](canvas::Canvas& c) {
    auto g = canvas::Gradient::linear(0, 0, 128, 128);
    g.addColorStop(0, "#ffe680").addColorStop(0.5, "#ff7ad9").addColorStop(1, "#6bd3ff");
    c.setFillStyle(g);
    c.fillRect(0, 0, 128, 128);
    c.setStrokeStyle("rgba(255,255,255,.9)");
    c.setLineWidth(10);
    c.strokeRect(5, 5, 118, 118);
    c.setFillStyle("#fff");
    c.setFont("700 86px Fredoka, sans-serif");
    c.setTextAlign(canvas::TextAlign::Center);
    c.setTextBaseline(canvas::TextBaseline::Middle);
    c.fillText("?", 64, 70);
  }));
}

std::shared_ptr<gfx::Texture> padTexture() {
  return clamped(canvas::canvasTexture(128, 256, [](canvas::Canvas& c) {
    c.setFillStyle("#ff8a1a");
    c.fillRect(0, 0, 128, 256);
    c.setFillStyle("#ffe14a");
    for (double y0 = 0; y0 < 256; y0 += 64) {
      c.beginPath();
      c.moveTo(16, y0 + 50);
      c.lineTo(64, y0 + 10);
      c.lineTo(112, y0 + 50);
      c.lineTo(112, y0 + 62);
      c.lineTo(64, y0 + 26);
      c.lineTo(16, y0 + 62);
      c.closePath();
      c.fill();
    }
  }));
}

std::shared_ptr<gfx::Material> boxMaterial() {
  auto m = std::make_shared<gfx::Material>();
  m->name = "item-box";
  m->map = boxFaceTexture();
  m->emissiveMap = m->map;
  m->emissive = glm::vec3(1.0f);
  m->emissiveIntensity = 0.35f;
  m->transparent = true;
  m->opacity = 0.92f;
  return m;
}

std::shared_ptr<gfx::Material> padMaterial() {
  auto m = std::make_shared<gfx::Material>();
  m->name = "boost-pad";
  m->map = padTexture();
  m->emissiveMap = m->map;
  m->emissive = gfx::linearFromHex("#ff7a00");
  m->emissiveIntensity = 0.6f;
  return m;
}

std::shared_ptr<gfx::Material> slickMaterial() {
  auto m = lambert("#141018");
  m->name = "oil-slick";
  m->transparent = true;
  m->opacity = 0.85f;
  return m;
}

gfx::NodePtr rocketModel() {
  auto rocket = gfx::Node::group("rocket");
  auto bodyMesh = gfx::Node::mesh(shapes::cylinder(0.25f, 0.3f, 1.4f, 10), lambert("#e8e8ee"));
  bodyMesh->rotation.x = kPi / 2.0f;  // the cylinder's +y becomes +z
  auto nose = gfx::Node::mesh(shapes::cone(0.25f, 0.5f, 10), lambert("#e5323e"));
  nose->rotation.x = kPi / 2.0f;
  nose->position.z = 0.95f;
  auto exhaustMat = lambert("#ffb02e");
  exhaustMat->kind = gfx::MaterialKind::Unlit;
  auto exhaust = gfx::Node::mesh(shapes::cone(0.22f, 0.8f, 8), exhaustMat);
  exhaust->rotation.x = -kPi / 2.0f;
  exhaust->position.z = -1.1f;
  rocket->add(bodyMesh);
  rocket->add(nose);
  rocket->add(exhaust);
  for (const auto& part : rocket->children()) part->castShadow = true;
  return rocket;
}

}  // namespace race::item_art
