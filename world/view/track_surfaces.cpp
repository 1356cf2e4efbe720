// The layers sit at slightly different heights (ground -0.05, road 0.01, sand 0.02, start line
// 0.03, kerbs 0.04) so that overlapping strips never fight in the depth buffer.
#include "world/view/track_surfaces.h"

#include <cmath>
#include <random>

#include "platform/canvas/canvas_texture.h"

namespace world {

namespace {

constexpr float kGroundSize = 1600.0f;
constexpr float kGroundRepeats = 120.0f;
constexpr float kKerbWidth = 1.4f;
constexpr float kSandOuter = 4.0f;
constexpr float kStartLineDepth = 2.4f;

std::shared_ptr<gfx::Material> lambert(std::shared_ptr<gfx::Texture> map, std::string name) {
  auto material = std::make_shared<gfx::Material>();
  material->name = std::move(name);
  material->kind = gfx::MaterialKind::Lambert;
  material->map = std::move(map);
  return material;
}

// A flat quad from four corners given counter-clockwise as seen from above, with uv (0,0),
// (1,0), (1,1), (0,1) scaled by `uvScale`.
std::shared_ptr<gfx::Geometry> flatQuad(const glm::vec3 (&corners)[4], float uvScale) {
  auto geometry = std::make_shared<gfx::Geometry>();
  geometry->positions.assign(std::begin(corners), std::end(corners));
  geometry->normals.assign(4, glm::vec3(0.0f, 1.0f, 0.0f));
  geometry->uvs = {{0.0f, 0.0f}, {uvScale, 0.0f}, {uvScale, uvScale}, {0.0f, uvScale}};
  geometry->indices = {0, 1, 2, 0, 2, 3};
  return geometry;
}

}  // namespace

gfx::NodePtr trackRibbon(const Track& track, float a, float b, float uvScale, std::shared_ptr<gfx::Material> material,
                         float height) {
  auto geometry = std::make_shared<gfx::Geometry>();
  const std::size_t rows = kTrackSamples + 1;
  geometry->positions.reserve(rows * 2);
  geometry->normals.assign(rows * 2, glm::vec3(0.0f, 1.0f, 0.0f));
  geometry->uvs.reserve(rows * 2);
  for (std::size_t r = 0; r < rows; ++r) {
    const TrackSample& s = track.samples[r % kTrackSamples];
    // The last row repeats sample 0 but runs the texture on across the closing stretch.
    const float v = (r == kTrackSamples ? track.length : s.d) / uvScale;
    glm::vec3 left = s.p + a * s.n;
    glm::vec3 right = s.p + b * s.n;
    left.y = right.y = height;
    geometry->positions.push_back(left);
    geometry->uvs.emplace_back(0.0f, v);
    geometry->positions.push_back(right);
    geometry->uvs.emplace_back(1.0f, v);
  }
  geometry->indices.reserve(kTrackSamples * 6);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(kTrackSamples); ++r) {
    const std::uint32_t e = 2 * r;
    geometry->indices.insert(geometry->indices.end(), {e, e + 1, e + 2, e + 1, e + 3, e + 2});
  }
  auto mesh = gfx::Node::mesh(std::move(geometry), std::move(material), "ribbon");
  mesh->receiveShadow = true;
  return mesh;
}

gfx::NodePtr paintTrackSurfaces(const Track& track) {
  const TrackDef& def = track.def;
  const float hw = track.hw;
  auto group = gfx::Node::group("track");
  auto ribbon = [&](float a, float b, float uvScale, std::shared_ptr<gfx::Material> material, float height) {
    auto mesh = trackRibbon(track, a, b, uvScale, std::move(material), height);
    group->add(mesh);
    return mesh;
  };
  std::mt19937 noise{std::random_device{}()};

  // Ground: speckled grass repeated over a square centred on the origin.
  auto grass = canvas::canvasTexture(256, 256, [&](canvas::Canvas& c) {
    c.setFillStyle(def.grass);
    c.fillRect(0, 0, 256, 256);
    canvas::speckle(c, 256, 256, 2600, 0.12, false, noise);
    canvas::speckle(c, 256, 256, 900, 0.1, true, noise);
  });
  const float g = kGroundSize / 2.0f;
  const float y = -0.05f;
  // u runs along +x and v along -z, so the quad's corners go counter-clockwise seen from above.
  auto ground = gfx::Node::mesh(flatQuad({{-g, y, g}, {g, y, g}, {g, y, -g}, {-g, y, -g}}, kGroundRepeats),
                                lambert(grass, "ground"), "ground");
  ground->receiveShadow = true;
  group->add(ground);

  // Road: speckled asphalt with edge lines just inside both edges and a dashed centre line.
  auto road = canvas::canvasTexture(256, 256, [&](canvas::Canvas& c) {
    c.setFillStyle(def.road);
    c.fillRect(0, 0, 256, 256);
    canvas::speckle(c, 256, 256, 5000, 0.25, false, noise);
    canvas::speckle(c, 256, 256, 1800, 0.08, true, noise);
    c.setFillStyle("rgba(255,255,255,.85)");
    c.fillRect(6, 0, 6, 256);
    c.fillRect(244, 0, 6, 256);
    c.setFillStyle("rgba(255,255,255,.7)");
    c.fillRect(125, 0, 6, 120);
  });
  ribbon(-hw, hw, 12.0f, lambert(road, "road"), 0.01f)->name = "road";

  // Kerbs: red and white blocks of 1.5 m on both sides.
  auto kerbTexture = canvas::canvasTexture(64, 64, [](canvas::Canvas& c) {
    c.setFillStyle("#e8e8e8");
    c.fillRect(0, 0, 64, 64);
    c.setFillStyle("#d8313b");
    c.fillRect(0, 0, 64, 32);
  });
  auto kerb = lambert(kerbTexture, "kerb");
  ribbon(hw, hw + kKerbWidth, 3.0f, kerb, 0.04f)->name = "kerb";
  ribbon(-hw - kKerbWidth, -hw, 3.0f, kerb, 0.04f)->name = "kerb";

  // Sand run-off beyond the kerbs.
  auto sandTexture = canvas::canvasTexture(128, 128, [&](canvas::Canvas& c) {
    c.setFillStyle(def.sand);
    c.fillRect(0, 0, 128, 128);
    canvas::speckle(c, 128, 128, 1500, 0.15, false, noise);
  });
  auto sand = lambert(sandTexture, "sand");
  ribbon(hw + kKerbWidth, hw + kSandOuter, 8.0f, sand, 0.02f)->name = "sand";
  ribbon(-hw - kSandOuter, -hw - kKerbWidth, 8.0f, sand, 0.02f)->name = "sand";

  // Start line: 16 x 4 chequered squares across the road, centred on sample 0.
  auto checker = canvas::canvasTexture(64, 16, [](canvas::Canvas& c) {
    for (int r = 0; r < 4; ++r)
      for (int col = 0; col < 16; ++col) {
        c.setFillStyle((col + r) % 2 == 1 ? "#111" : "#fff");
        c.fillRect(col * 4, r * 4, 4, 4);
      }
  });
  checker->repeat = false;
  const TrackSample& s0 = track.samples[0];
  const glm::vec3 across = s0.n * (def.width / 2.0f);
  const glm::vec3 along = s0.t * (kStartLineDepth / 2.0f);
  const glm::vec3 lift(0.0f, 0.03f, 0.0f);
  // u runs across the road from left to right (16 columns), v along the driving direction.
  auto startLine = gfx::Node::mesh(flatQuad({s0.p - across - along + lift, s0.p + across - along + lift,
                                             s0.p + across + along + lift, s0.p - across + along + lift},
                                            1.0f),
                                   lambert(checker, "start-line"), "start-line");
  startLine->receiveShadow = true;
  group->add(startLine);
  return group;
}

}  // namespace world
