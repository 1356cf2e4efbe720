// Props that stand along the road: fence, barriers, trees, light posts, the start gantry, flags,
// banner towers and the traffic cone. Coordinates are in model units, already near the extents the
// placement expects; the final fit only trims rounding.
#include <array>
#include <cmath>
#include <string>

#include "content/gen/mesh_builder.h"
#include "content/gen/prop_models.h"
#include "content/start_lamps.h"

namespace content {

void fenceStraight(MeshBuilder& b) {
  const float z0 = -0.684f, z1 = -0.65f;
  b.paint("fence-post");
  for (float x : {-0.35f, 0.15f, 0.62f}) b.chamferBox({x, -0.01f, z0}, {x + 0.03f, 0.49f, z1}, Axis::Y, 0.006f);
  b.paint("fence");
  for (float y : {0.07f, 0.21f, 0.35f}) b.box({-0.35f, y, z0 + 0.006f}, {0.65f, y + 0.08f, z1 - 0.006f});
}

namespace {

// The upright faces of a box: those facing along z, and those facing along x when `xFaces`. No top,
// bottom or (without `xFaces`) ends.
void uprightFaces(MeshBuilder& b, glm::vec3 lo, glm::vec3 hi, bool xFaces) {
  const glm::vec3 c = (lo + hi) * 0.5f;
  for (float z : {lo.z, hi.z}) b.quad({lo.x, lo.y, z}, {hi.x, lo.y, z}, {hi.x, hi.y, z}, {lo.x, hi.y, z}, c);
  if (!xFaces) return;
  for (float x : {lo.x, hi.x}) b.quad({x, lo.y, lo.z}, {x, lo.y, hi.z}, {x, hi.y, hi.z}, {x, hi.y, lo.z}, c);
}

}  // namespace

void fenceStraightFar(MeshBuilder& b) {
  // The same fence as it reads from afar, where a post is a pixel or two wide and the camera looks
  // at the rails edge-on from above: square posts, the rails' fronts and backs, and nothing that
  // covers less than a pixel there (bevels, caps, rail ends).
  const float z0 = -0.684f, z1 = -0.65f;
  b.paint("fence-post");
  for (float x : {-0.35f, 0.15f, 0.62f}) uprightFaces(b, {x, -0.01f, z0}, {x + 0.03f, 0.49f, z1}, true);
  b.paint("fence");
  for (float y : {0.07f, 0.21f, 0.35f})
    uprightFaces(b, {-0.35f, y, z0 + 0.006f}, {0.65f, y + 0.08f, z1 - 0.006f}, false);
}

void barrier(MeshBuilder& b, bool red) {
  const std::vector<glm::vec2> body = {{-0.773f, -0.01f}, {-0.65f, -0.01f},  {-0.65f, 0.03f},
                                       {-0.676f, 0.121f}, {-0.747f, 0.121f}, {-0.773f, 0.03f}};
  b.paint(red ? "barrier-red" : "barrier-white").prism(body, Axis::X, -0.345f, -0.105f);
  // A band in the other colour round the middle.
  const std::vector<glm::vec2> band = {{-0.7755f, 0.05f}, {-0.6475f, 0.05f}, {-0.6555f, 0.08f}, {-0.7675f, 0.08f}};
  b.paint(red ? "barrier-white" : "barrier-red").prism(band, Axis::X, -0.35f, -0.1f);
}

void treeLarge(MeshBuilder& b) {
  const glm::vec3 c(-0.35f, 0.0f, -0.65f);
  b.paint("bark").cylinder(c + glm::vec3(0, -0.01f, 0), c + glm::vec3(0, 0.45f, 0), 0.05f, 0.035f, 6);
  // Three tiers of a fir, each turned a little so the facets do not line up.
  const float tiers[3][3] = {{0.28f, 0.92f, 0.2f}, {0.62f, 1.22f, 0.16f}, {0.92f, 1.497f, 0.115f}};
  const char* shades[3] = {"leaf-dark", "leaf", "leaf-light"};
  for (int i = 0; i < 3; ++i) {
    b.push(translate(c) * rotateY(0.4f * static_cast<float>(i)) * scale({1.0f, 1.0f, 1.16f}));
    b.paint(shades[i]).cone({0, tiers[i][0], 0}, {0, tiers[i][1], 0}, tiers[i][2], 7);
    b.pop();
  }
}

void treeSmall(MeshBuilder& b) {
  const glm::vec3 c(-0.35f, 0.0f, -0.65f);
  b.paint("bark").cylinder(c + glm::vec3(0, -0.01f, 0), c + glm::vec3(0, 0.5f, 0), 0.035f, 0.028f, 6);
  // A round crown of two blobs.
  b.paint("leaf").sphere(c + glm::vec3(0, 0.7f, 0), {0.125f, 0.22f, 0.145f}, 7, 5);
  b.paint("leaf-light").sphere(c + glm::vec3(0.02f, 0.9f, -0.01f), {0.09f, 0.16f, 0.1f}, 7, 4);
}

void lightPostLarge(MeshBuilder& b) {
  const float zc = -0.6195f;
  b.paint("concrete-dark").box({-0.24f, -0.01f, -0.668f}, {-0.16f, 0.03f, -0.571f});
  b.paint("steel").cylinder({-0.2f, 0.02f, zc}, {-0.2f, 0.77f, zc}, 0.028f, 0.02f, 6);
  // Arm reaching over the road, with the lamp head at its end.
  b.box({-0.5f, 0.74f, zc - 0.012f}, {-0.19f, 0.766f, zc + 0.012f});
  b.paint("steel").chamferBox({-0.54f, 0.72f, -0.655f}, {-0.4f, 0.786f, -0.584f}, Axis::X, 0.015f);
  b.glow(true).paint("lamp").box({-0.53f, 0.712f, -0.648f}, {-0.41f, 0.722f, -0.591f});
  b.glow(false);
}

namespace {

// Where the lamp columns sit along the gantry's beam: the three reds, then the green, centred.
constexpr std::array<float, kStartRedLamps.size() + 1> kStartLampColumns{-0.06f, 0.08f, 0.22f, 0.36f};

}  // namespace

void overheadLights(MeshBuilder& b) {
  b.paint("steel");
  for (float x : {-0.48f, 0.7f}) {
    b.chamferBox({x, -0.01f, -0.6f}, {x + 0.08f, 0.56f, -0.52f}, Axis::Y, 0.015f);
    b.paint("concrete").box({x - 0.02f, -0.01f, -0.62f}, {x + 0.1f, 0.04f, -0.5f});
    b.paint("steel");
  }
  b.paint("metal-dark").chamferBox({-0.48f, 0.52f, -0.65f}, {0.78f, 0.684f, -0.48f}, Axis::X, 0.02f);
  // A chequered strip under the lights.
  for (int i = 0; i < 24; ++i) {
    const float x = -0.44f + static_cast<float>(i) * 0.05f;
    for (int row = 0; row < 2; ++row) {
      b.paint((i + row) % 2 == 0 ? "white" : "black");
      const float y = 0.535f + static_cast<float>(row) * 0.025f;
      b.box({x, y, -0.485f}, {x + 0.05f, y + 0.025f, -0.475f});
    }
  }
  // Four pairs of start lights facing the oncoming karts, in their housings, with dark lenses; the
  // lit lenses are separate nodes (startLamps).
  for (float x : kStartLampColumns) {
    b.paint("black").chamferBox({x - 0.045f, 0.59f, -0.49f}, {x + 0.045f, 0.675f, -0.47f}, Axis::Z, 0.012f);
    b.paint("lamp-off");
    for (float dx : {-0.02f, 0.02f}) b.cylinder({x + dx, 0.633f, -0.47f}, {x + dx, 0.633f, -0.463f}, 0.016f, 0.016f, 8);
  }
}

std::vector<ModelNode> startLamps() {
  std::vector<ModelNode> lamps;
  for (std::size_t i = 0; i < kStartLampColumns.size(); ++i) {
    const bool green = i == kStartRedLamps.size();
    const float x = kStartLampColumns[i];
    MeshBuilder b;
    b.glow(true).paint(green ? "signal-green" : "signal-red");
    for (float dx : {-0.02f, 0.02f})
      b.cylinder({x + dx, 0.633f, -0.47f}, {x + dx, 0.633f, -0.46f}, 0.0165f, 0.0165f, 8);
    lamps.push_back({std::string(green ? kStartGreenLamp : kStartRedLamps[i]), glm::vec3(0.0f), b.take(), {}, {}});
  }
  return lamps;
}

void flag(MeshBuilder& b, std::string_view kind) {
  const float zc = -0.6675f;
  b.paint("concrete-dark").box({-0.35f, -0.01f, -0.685f}, {-0.315f, 0.02f, -0.65f});
  b.paint("white").cylinder({-0.3325f, 0.0f, zc}, {-0.3325f, 1.22f, zc}, 0.009f, 0.007f, 6);
  b.paint("board-yellow").sphere({-0.3325f, 1.225f, zc}, glm::vec3(0.015f), 6, 4);
  // The cloth, in two panels that kink a little as if in the wind.
  const float x0 = -0.325f, x1 = -0.153f, y0 = 0.93f, y1 = 1.19f;
  if (kind == "checkers") {
    const int columns = 6, rows = 4;
    for (int i = 0; i < columns; ++i) {
      for (int j = 0; j < rows; ++j) {
        const float xa = x0 + (x1 - x0) * static_cast<float>(i) / columns;
        const float xb = x0 + (x1 - x0) * static_cast<float>(i + 1) / columns;
        const float ya = y0 + (y1 - y0) * static_cast<float>(j) / rows;
        const float yb = y0 + (y1 - y0) * static_cast<float>(j + 1) / rows;
        const float dz = (i % 3 == 1) ? 0.006f : 0.0f;
        b.paint((i + j) % 2 == 0 ? "white" : "black").box({xa, ya, zc - 0.004f + dz}, {xb, yb, zc + 0.004f + dz});
      }
    }
    return;
  }
  const float xm = (x0 + x1) * 0.5f;
  b.paint(kind);
  b.box({x0, y0, zc - 0.004f}, {xm, y1, zc + 0.004f});
  b.box({xm, y0 + 0.01f, zc + 0.002f}, {x1, y1 - 0.01f, zc + 0.01f});
  b.paint("white").box({x0, (y0 + y1) * 0.5f - 0.02f, zc - 0.005f}, {xm, (y0 + y1) * 0.5f + 0.02f, zc + 0.005f});
  b.box({xm, (y0 + y1) * 0.5f - 0.02f, zc + 0.001f}, {x1, (y0 + y1) * 0.5f + 0.02f, zc + 0.011f});
}

void bannerTower(MeshBuilder& b, bool red) {
  const float x0 = -0.35f, x1 = 0.035f, z0 = -1.035f, z1 = -0.65f;
  const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
  b.paint("concrete").box({x0 + 0.02f, -0.01f, z0 + 0.02f}, {x1 - 0.02f, 0.06f, z1 - 0.02f});
  // A lattice mast of four legs with rungs.
  b.paint("steel");
  const float leg = 0.09f;
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      b.box({cx + sx * leg - 0.012f, 0.05f, cz + sz * leg - 0.012f},
            {cx + sx * leg + 0.012f, 1.2f, cz + sz * leg + 0.012f});
    }
  }
  // The rails step by a fixed 0.14 m from the same start, as the shipped models were made.
  for (float y = 0.15f; y < 0.7f; y += 0.14f) {  // NOLINT(clang-analyzer-security.FloatLoopCounter)
    b.box({cx - leg, y, cz - leg}, {cx + leg, y + 0.015f, cz + leg});
  }
  // The banner box on top: coloured panels with a white stripe and a cap.
  const std::string_view colour = red ? "banner-red" : "banner-green";
  b.paint(colour).box({x0 + 0.03f, 0.68f, z0 + 0.03f}, {x1 - 0.03f, 1.16f, z1 - 0.03f});
  b.paint("white").box({x0 + 0.025f, 0.88f, z0 + 0.025f}, {x1 - 0.025f, 0.94f, z1 - 0.025f});
  b.paint("metal-dark").chamferBox({x0, 1.16f, z0}, {x1, 1.2f, z1}, Axis::Y, 0.02f);
  b.paint(colour).cone({cx, 1.2f, cz}, {cx, 1.236f, cz}, 0.06f, 6);
  b.paint("metal-dark").chamferBox({x0, 0.64f, z0}, {x1, 0.68f, z1}, Axis::Y, 0.02f);
}

void pylon(MeshBuilder& b) {
  const glm::vec3 c(-0.35f, 0.0f, -0.65f);
  b.paint("black").chamferBox(c + glm::vec3(-0.1f, -0.01f, -0.1f), c + glm::vec3(0.1f, 0.02f, 0.1f), Axis::Y, 0.025f);
  b.paint("cone").cylinder(c + glm::vec3(0, 0.02f, 0), c + glm::vec3(0, 0.1f, 0), 0.075f, 0.052f, 10);
  b.paint("white").cylinder(c + glm::vec3(0, 0.1f, 0), c + glm::vec3(0, 0.15f, 0), 0.053f, 0.038f, 10);
  b.paint("cone").cylinder(c + glm::vec3(0, 0.15f, 0), c + glm::vec3(0, 0.25f, 0), 0.039f, 0.008f, 10);
}

}  // namespace content
