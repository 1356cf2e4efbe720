// The details that give each kart its character, drawn onto the shared chassis: Blaze's flames
// and tall wing, Dash's racing stripes and long nose, Lime's headlights and leaf, Pixie's wings and
// gem, Zap's lightning bolts and antenna.
#include <cmath>

#include "content/gen/kart_style.h"

namespace content {
namespace {

// A rear wing on two struts; `height` is the top of the wing.
void spoiler(MeshBuilder& b, std::string_view colour, float height, float halfWidth, bool endPlates) {
  b.paint("metal-dark");
  for (float side : {-1.0f, 1.0f}) {
    b.box({side * 0.2f - 0.02f, 0.28f, -0.6f}, {side * 0.2f + 0.02f, height - 0.04f, -0.56f});
  }
  b.paint(colour).chamferBox({-halfWidth, height - 0.06f, -0.66f}, {halfWidth, height, -0.48f}, Axis::X, 0.02f);
  if (!endPlates) return;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * halfWidth;
    b.box({x - 0.02f, height - 0.16f, -0.68f}, {x + 0.02f, height + 0.05f, -0.46f});
  }
}

// A flat triangle standing out from a side pod (flames, bolts), profile in (z, y).
void sideShape(MeshBuilder& b, const std::vector<glm::vec2>& profile, float side) {
  const float x0 = side > 0 ? 0.42f : -0.445f;
  b.prism(profile, Axis::X, x0, x0 + 0.025f);
}

}  // namespace

void blazeDetails(MeshBuilder& b, const KartStyle& s) {
  spoiler(b, s.deep, 0.7f, 0.42f, false);
  // Flame-shaped end plates on the wing.
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side > 0 ? 0.42f : -0.45f;
    b.paint(s.light).prism({{-0.7f, 0.56f}, {-0.46f, 0.6f}, {-0.52f, 0.86f}}, Axis::X, x0, x0 + 0.03f);
    b.paint(s.accent).prism({{-0.66f, 0.6f}, {-0.5f, 0.62f}, {-0.56f, 0.78f}}, Axis::X, x0 - 0.004f, x0 + 0.034f);
  }
  // Flames over the nose: an orange tongue with a yellow core.
  b.push(translate({0.0f, 0.0f, 0.18f}) * rotateX(0.13f));
  b.paint(s.light).prism({{-0.13f, 0.34f}, {0.13f, 0.34f}, {0.06f, 0.18f}, {0.0f, 0.02f}, {-0.06f, 0.18f}}, Axis::Y,
                         0.365f, 0.38f);
  b.paint(s.accent).prism({{-0.07f, 0.3f}, {0.07f, 0.3f}, {0.0f, 0.08f}}, Axis::Y, 0.37f, 0.385f);
  b.pop();
  // Flames licking back along the pods: a yellow tongue over an orange one.
  for (float side : {-1.0f, 1.0f}) {
    b.paint(s.light);
    sideShape(b, {{0.08f, 0.14f}, {0.08f, 0.26f}, {-0.2f, 0.2f}}, side);
    b.paint(s.accent);
    sideShape(b, {{0.05f, 0.17f}, {0.05f, 0.23f}, {-0.1f, 0.2f}}, side);
  }
  // A second fat exhaust.
  b.paint("chrome").cylinder({0.08f, 0.26f, -0.5f}, {0.08f, 0.27f, -0.66f}, 0.035f, 0.045f, 8);
}

void dashDetails(MeshBuilder& b, const KartStyle& s) {
  spoiler(b, s.deep, 0.56f, 0.4f, false);
  // Twin racing stripes over the tub and down the nose.
  b.paint(s.accent);
  for (float side : {-1.0f, 1.0f}) {
    b.box({side * 0.07f - 0.025f, 0.34f, -0.1f}, {side * 0.07f + 0.025f, 0.345f, 0.2f});
    b.push(translate({0.0f, 0.0f, 0.18f}) * rotateX(0.12f));
    b.box({side * 0.055f - 0.02f, 0.36f, 0.0f}, {side * 0.055f + 0.02f, 0.375f, 0.42f});
    b.pop();
  }
  for (float side : {-1.0f, 1.0f}) {
    b.box({side * 0.07f - 0.025f, 0.395f, -0.58f}, {side * 0.07f + 0.025f, 0.405f, -0.36f});
    b.box({side * 0.07f - 0.025f, 0.56f, -0.665f}, {side * 0.07f + 0.025f, 0.565f, -0.475f});
  }
  // Number roundel on the nose and speed fins on the pods.
  b.paint(s.accent).cylinder({0.0f, 0.3f, 0.52f}, {0.0f, 0.345f, 0.52f}, 0.08f, 0.08f, 12);
  b.paint(s.base).cylinder({0.0f, 0.3f, 0.52f}, {0.0f, 0.35f, 0.52f}, 0.035f, 0.035f, 8);
  for (float side : {-1.0f, 1.0f}) {
    b.paint(s.light);
    sideShape(b, {{0.08f, 0.2f}, {0.08f, 0.24f}, {-0.12f, 0.22f}}, side);
    sideShape(b, {{0.08f, 0.14f}, {0.08f, 0.18f}, {-0.06f, 0.16f}}, side);
  }
}

void limeDetails(MeshBuilder& b, const KartStyle& s) {
  spoiler(b, s.deep, 0.6f, 0.36f, false);
  // Round headlights on the nose, lit.
  b.glow(true).paint(s.accent);
  for (float side : {-1.0f, 1.0f}) {
    b.cylinder({side * 0.12f, 0.3f, 0.55f}, {side * 0.12f, 0.3f, 0.6f}, 0.055f, 0.055f, 10);
  }
  b.glow(false);
  // A leaf on a curly stalk behind the seat.
  b.paint(s.deep).cylinder({0.1f, 0.4f, -0.45f}, {0.14f, 0.86f, -0.52f}, 0.015f, 0.012f, 5);
  b.push(translate({0.16f, 0.93f, -0.54f}) * rotateZ(-0.5f) * rotateX(0.3f));
  b.paint(s.light).sphere({0.0f, 0.0f, 0.0f}, {0.1f, 0.035f, 0.06f}, 6, 3);
  b.pop();
  // A slice of lime on the engine cowl.
  b.paint(s.light).cylinder({0.0f, 0.39f, -0.47f}, {0.0f, 0.41f, -0.47f}, 0.09f, 0.09f, 10);
  b.paint(s.deep).cylinder({0.0f, 0.39f, -0.47f}, {0.0f, 0.415f, -0.47f}, 0.03f, 0.03f, 6);
}

void pixieDetails(MeshBuilder& b, const KartStyle& s) {
  spoiler(b, s.deep, 0.55f, 0.34f, false);
  // Fairy wings rising from behind the seat, a large and a small one on each side.
  for (float side : {-1.0f, 1.0f}) {
    b.push(translate({side * 0.12f, 0.62f, -0.44f}) * rotateZ(-side * 0.85f) * rotateX(-0.25f));
    b.paint(s.accent).sphere({0.0f, 0.2f, -0.03f}, {0.014f, 0.2f, 0.11f}, 8, 5);
    b.pop();
    b.push(translate({side * 0.12f, 0.56f, -0.46f}) * rotateZ(-side * 1.45f) * rotateX(-0.35f));
    b.paint(s.light).sphere({0.0f, 0.13f, -0.03f}, {0.012f, 0.13f, 0.075f}, 8, 5);
    b.pop();
  }
  // A gem on the nose and hearts on the pods.
  b.paint(s.light).sphere({0.0f, 0.4f, 0.46f}, {0.06f, 0.07f, 0.06f}, 4, 2);
  b.paint(s.light);
  for (float side : {-1.0f, 1.0f}) {
    sideShape(b, {{-0.05f, 0.14f}, {0.04f, 0.23f}, {-0.01f, 0.25f}, {-0.05f, 0.22f}, {-0.09f, 0.25f}, {-0.13f, 0.23f}},
              side);
  }
}

void zapDetails(MeshBuilder& b, const KartStyle& s) {
  spoiler(b, s.accent, 0.62f, 0.42f, true);
  // Lightning bolts on the pods, made of two slanted strokes.
  b.paint(s.accent);
  for (float side : {-1.0f, 1.0f}) {
    sideShape(b, {{0.07f, 0.27f}, {0.01f, 0.27f}, {-0.06f, 0.18f}, {-0.02f, 0.18f}}, side);
    sideShape(b, {{0.0f, 0.2f}, {0.04f, 0.2f}, {-0.1f, 0.11f}}, side);
  }
  // A lightning bolt down the nose and an antenna with a glowing tip.
  b.push(translate({0.0f, 0.0f, 0.18f}) * rotateX(0.13f));
  b.prism({{-0.02f, 0.02f}, {0.06f, 0.02f}, {0.0f, 0.2f}, {-0.06f, 0.2f}}, Axis::Y, 0.365f, 0.38f);
  b.prism({{0.04f, 0.17f}, {-0.04f, 0.17f}, {0.02f, 0.4f}}, Axis::Y, 0.365f, 0.38f);
  b.pop();
  b.paint("metal-dark").cylinder({-0.16f, 0.4f, -0.5f}, {-0.2f, 1.02f, -0.6f}, 0.012f, 0.008f, 5);
  b.glow(true).paint(s.light).sphere({-0.2f, 1.05f, -0.6f}, glm::vec3(0.045f), 8, 5);
  b.glow(false);
}

}  // namespace content
