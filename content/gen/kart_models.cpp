#include "content/gen/kart_models.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "content/gen/kart_style.h"

namespace content {
namespace {

constexpr float kHubX = 0.277f;
constexpr float kHubY = 0.21f;
constexpr float kFrontZ = 0.324f;
constexpr float kBackZ = -0.361f;
constexpr float kWheelRadius = 0.21f;
constexpr float kHalfWidth = 0.485f;  // the rear bumper is the widest part
constexpr float kTop = 1.33f;         // top of the helmet
constexpr float kNoseZ = 0.71f;       // front bumper
constexpr float kTailZ = -0.72f;      // rear bumper

const std::vector<KartStyle> kStyles = {
    {"kart-oobi", "Blaze", "blaze", "blaze-deep", "blaze-light", "blaze-accent", 0.72f, 0.05f, &blazeDetails},
    {"kart-oodi", "Dash", "dash", "dash-deep", "dash-light", "dash-accent", 0.5f, 0.08f, &dashDetails},
    {"kart-ooli", "Lime", "lime", "lime-deep", "lime-light", "lime-accent", 0.9f, 0.03f, &limeDetails},
    {"kart-oopi", "Pixie", "pixie", "pixie-deep", "pixie-light", "pixie-accent", 0.66f, 0.06f, &pixieDetails},
    {"kart-oozi", "Zap", "zap", "zap-deep", "zap-light", "zap-accent", 0.6f, 0.07f, &zapDetails},
};

const KartStyle& styleOf(std::string_view id) {
  for (const KartStyle& s : kStyles)
    if (s.id == id) return s;
  throw std::invalid_argument("unknown kart " + std::string(id));
}

Mesh chassis(const KartStyle& style) {
  MeshBuilder b;
  // Frame: floor tray, axles, bumpers and their brackets.
  b.paint("metal-dark").chamferBox({-0.24f, 0.08f, -0.58f}, {0.24f, 0.15f, 0.6f}, Axis::Z, 0.03f);
  b.paint("metal");
  b.cylinder({-kHubX + 0.06f, kHubY, kFrontZ}, {kHubX - 0.06f, kHubY, kFrontZ}, 0.028f, 0.028f, 6);
  b.cylinder({-kHubX + 0.08f, kHubY, kBackZ}, {kHubX - 0.08f, kHubY, kBackZ}, 0.034f, 0.034f, 6);
  b.paint(style.deep).chamferBox({-0.3f, 0.14f, 0.64f}, {0.3f, 0.23f, kNoseZ}, Axis::X, 0.028f);
  b.paint("metal").box({-0.2f, 0.16f, 0.56f}, {-0.16f, 0.21f, 0.65f});
  b.box({0.16f, 0.16f, 0.56f}, {0.2f, 0.21f, 0.65f});
  b.paint(style.deep).chamferBox({-kHalfWidth, 0.14f, kTailZ}, {kHalfWidth, 0.24f, -0.64f}, Axis::X, 0.03f);
  b.paint("metal").box({-0.22f, 0.15f, -0.65f}, {-0.17f, 0.21f, -0.56f});
  b.box({0.17f, 0.15f, -0.65f}, {0.22f, 0.21f, -0.56f});

  // Tub and nose in the kart's colour.
  b.paint(style.base).chamferBox({-0.26f, 0.12f, -0.34f}, {0.26f, 0.34f, 0.2f}, Axis::Z, 0.07f);
  const float half = 0.23f;
  b.prism({{-half, 0.13f},
           {half, 0.13f},
           {half + 0.02f, 0.3f},
           {half - 0.05f, 0.38f},
           {-half + 0.05f, 0.38f},
           {-half - 0.02f, 0.3f}},
          Axis::Z, 0.18f, 0.64f, {style.noseTaper, 0.62f}, {0.0f, -style.noseDrop});
  // Side pods between the wheels.
  b.paint(style.deep);
  b.chamferBox({0.26f, 0.11f, -0.13f}, {0.44f, 0.28f, 0.09f}, Axis::X, 0.05f, {0.8f, 0.85f});
  b.chamferBox({-0.44f, 0.11f, -0.13f}, {-0.26f, 0.28f, 0.09f}, Axis::X, 0.05f, {0.8f, 0.85f});

  // Seat, engine and exhaust.
  b.paint("seat").chamferBox({-0.17f, 0.3f, -0.3f}, {0.17f, 0.36f, -0.02f}, Axis::X, 0.02f);
  b.push(translate({0.0f, 0.3f, -0.27f}) * rotateX(-0.22f));
  b.chamferBox({-0.18f, 0.0f, -0.05f}, {0.18f, 0.4f, 0.04f}, Axis::Z, 0.06f);
  b.pop();
  // Engine cowl behind the seat, in the kart's colour, with tail lights and the exhaust.
  b.paint("metal-dark").chamferBox({-0.22f, 0.15f, -0.56f}, {0.22f, 0.24f, -0.36f}, Axis::Y, 0.03f);
  b.paint(style.base).chamferBox({-0.23f, 0.22f, -0.6f}, {0.23f, 0.4f, -0.34f}, Axis::Z, 0.06f, {0.92f, 0.85f});
  b.glow(true).paint("signal-red");
  for (float side : {-1.0f, 1.0f})
    b.box({side * 0.16f - 0.045f, 0.28f, -0.607f}, {side * 0.16f + 0.045f, 0.33f, -0.59f});
  b.glow(false);
  b.paint("chrome").cylinder({-0.08f, 0.26f, -0.5f}, {-0.08f, 0.27f, -0.66f}, 0.035f, 0.045f, 8);

  // Steering column and wheel.
  b.paint("metal-dark").cylinder({0.0f, 0.3f, 0.3f}, {0.0f, 0.55f, 0.1f}, 0.022f, 0.022f, 6);
  const glm::vec3 axis = glm::normalize(glm::vec3(0.0f, 0.55f - 0.3f, 0.1f - 0.3f));
  const glm::vec3 hub(0.0f, 0.56f, 0.09f);
  b.paint("black").cylinder(hub - axis * 0.015f, hub + axis * 0.015f, 0.11f, 0.11f, 10);
  b.paint(style.accent).cylinder(hub - axis * 0.02f, hub + axis * 0.02f, 0.03f, 0.03f, 8);

  if (style.details != nullptr) style.details(b, style);
  return b.take();
}

Mesh wheel(bool back, std::string_view rim) {
  MeshBuilder b;
  const float half = back ? 0.1f : 0.08f;
  // Twelve facets with flats at the top and bottom: the circumradius puts the flats at the radius,
  // so the tyre touches the ground at y = 0.
  const float tyre = kWheelRadius / std::cos(std::numbers::pi_v<float> / 12.0f);
  b.paint("tyre").cylinder({-half, 0.0f, 0.0f}, {half, 0.0f, 0.0f}, tyre, tyre, 12);
  // The tread's inner wall and the rim stand a little proud of the tyre on both faces, so the wheel
  // looks the same from either side of the kart.
  b.paint("tyre-wall").cylinder({-half - 0.005f, 0.0f, 0.0f}, {half + 0.005f, 0.0f, 0.0f}, 0.15f, 0.15f, 12);
  b.paint(rim).cylinder({-half - 0.012f, 0.0f, 0.0f}, {half + 0.012f, 0.0f, 0.0f}, 0.105f, 0.105f, 10);
  // Three spokes make a turning wheel visible.
  b.paint("metal-dark");
  for (int i = 0; i < 3; ++i) {
    b.push(rotateX(static_cast<float>(i) * 2.0944f));
    b.box({-half - 0.02f, -0.018f, 0.0f}, {half + 0.02f, 0.018f, 0.1f});
    b.pop();
  }
  b.paint("chrome").cylinder({-half - 0.028f, 0.0f, 0.0f}, {half + 0.028f, 0.0f, 0.0f}, 0.035f, 0.035f, 8);
  return b.take();
}

Mesh driver(const KartStyle& style) {
  MeshBuilder b;
  // Local frame: the node sits on the seat at (0, 0.3, −0.14).
  b.paint(style.deep).chamferBox({-0.16f, 0.03f, -0.1f}, {0.16f, 0.42f, 0.1f}, Axis::Y, 0.06f, {0.82f, 0.85f});
  b.paint(style.accent).chamferBox({-0.165f, 0.2f, -0.06f}, {0.165f, 0.25f, 0.105f}, Axis::Y, 0.05f);
  b.paint(style.deep);
  for (float side : {-1.0f, 1.0f}) {
    b.cylinder({side * 0.15f, 0.36f, 0.0f}, {side * 0.1f, 0.28f, 0.23f}, 0.045f, 0.04f, 6);
    b.cylinder({side * 0.08f, 0.06f, 0.02f}, {side * 0.08f, 0.02f, 0.4f}, 0.06f, 0.05f, 6);
  }
  b.paint("white");
  for (float side : {-1.0f, 1.0f}) b.sphere({side * 0.095f, 0.27f, 0.25f}, glm::vec3(0.05f), 6, 4);
  b.paint("skin").cylinder({0.0f, 0.4f, 0.0f}, {0.0f, 0.52f, 0.0f}, 0.07f, 0.07f, 6);
  // Helmet with an open face; its crown is the top of the kart.
  const float crown = kTop - 0.3f;
  const float radius = 0.27f;
  b.paint(style.base).sphere({0.0f, crown - radius, 0.0f}, glm::vec3(radius - 0.006f), 12, 8);
  // A stripe over the crown from front to back, standing just proud of the shell.
  b.paint(style.accent).sphere({0.0f, crown - radius, -0.005f}, {0.07f, radius, radius}, 12, 8);
  b.paint(style.accent).chamferBox({-0.2f, crown - 0.13f, 0.16f}, {0.2f, crown - 0.09f, 0.3f}, Axis::X, 0.015f);
  b.paint("skin").sphere({0.0f, crown - 0.31f, 0.13f}, {0.19f, 0.16f, 0.16f}, 10, 6);
  b.paint("eye");
  for (float side : {-1.0f, 1.0f}) b.sphere({side * 0.07f, crown - 0.28f, 0.275f}, {0.028f, 0.045f, 0.02f}, 6, 4);
  return b.take();
}

}  // namespace

const std::vector<KartInfo>& kartTable() {
  static const std::vector<KartInfo> table = [] {
    std::vector<KartInfo> out;
    out.reserve(std::size(kStyles));
    for (const KartStyle& s : kStyles) out.push_back({s.id, s.name});
    return out;
  }();
  return table;
}

Model buildKart(std::string_view id) {
  const KartStyle& style = styleOf(id);
  ModelNode body;
  body.name = std::string(style.id);
  body.mesh = chassis(style);
  const std::string_view rim = style.light;
  // The kart's left is +x: forward is +z and y is up.
  body.children.push_back({"wheel-front-left", {kHubX, kHubY, kFrontZ}, wheel(false, rim), {}, {}});
  body.children.push_back({"wheel-front-right", {-kHubX, kHubY, kFrontZ}, wheel(false, rim), {}, {}});
  body.children.push_back({"wheel-back-left", {kHubX, kHubY, kBackZ}, wheel(true, rim), {}, {}});
  body.children.push_back({"wheel-back-right", {-kHubX, kHubY, kBackZ}, wheel(true, rim), {}, {}});
  body.children.push_back({"character", {0.0f, 0.3f, -0.14f}, driver(style), {}, {}});
  Model model;
  model.name = std::string(style.id);
  model.texture = TextureLink::External;
  model.roots.push_back(std::move(body));
  return model;
}

}  // namespace content
