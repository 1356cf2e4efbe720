// A circuit's painted surfaces: the strips along the samples, the layers and their textures.
#include "world/view/track_surfaces.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "built_circuits.h"

namespace world {
namespace {

// The strip reaches from 3 left of the centre line to 5 right of it, raised by 0.5, with one
// texture repeat for every 10 of distance.
TEST(TrackRibbon, SpansTheOffsetsAndRunsTheTextureAcrossTheClosingStretch) {
  Track track(trackDefs()[0]);
  auto material = std::make_shared<gfx::Material>();
  auto mesh = trackRibbon(track, -3.0f, 5.0f, 10.0f, material, 0.5f);
  EXPECT_TRUE(mesh->receiveShadow);
  EXPECT_EQ(mesh->material, material);
  const gfx::Geometry& g = *mesh->geometry;
  // The 900 samples and a closing row make 901 rows of 2 vertices, 1802 in all. The 900 stretches
  // between rows take 2 triangles of 3 indices each, which gives 5400.
  ASSERT_EQ(g.positions.size(), 1802u);
  ASSERT_EQ(g.indices.size(), 5400u);
  // Row r holds its left vertex at 2r and its right one at 2r + 1. The start and the half-way
  // sample stand for the rest.
  for (std::size_t r : {std::size_t{0}, std::size_t{450}}) {
    const TrackSample& s = track.samples[r];
    EXPECT_NEAR(glm::length(g.positions[2 * r] - (s.p - 3.0f * s.n + glm::vec3(0, 0.5f, 0))), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(g.positions[2 * r + 1] - (s.p + 5.0f * s.n + glm::vec3(0, 0.5f, 0))), 0.0f, 1e-4f);
    // Across the strip u goes from 0 to 1, and v is distance over uvScale: a sample at d = 25
    // would get v = 2.5.
    EXPECT_EQ(g.uvs[2 * r], glm::vec2(0.0f, s.d / 10.0f));
    EXPECT_EQ(g.uvs[2 * r + 1], glm::vec2(1.0f, s.d / 10.0f));
  }
  // The last row lies on sample 0 but carries v = length / uvScale.
  EXPECT_EQ(g.positions[1800], g.positions[0]);
  // With v = 0 here, the whole lap of texture would run backwards within the last stretch.
  EXPECT_FLOAT_EQ(g.uvs[1800].y, track.length / 10.0f);
  // Every triangle faces up.
  for (std::size_t k = 0; k < g.indices.size(); k += 3) {
    // A positive y of the cross product means counter-clockwise seen from above. Being strict, the
    // check also rejects triangles without area.
    const glm::vec3 a = g.positions[g.indices[k]], b = g.positions[g.indices[k + 1]], c = g.positions[g.indices[k + 2]];
    ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << k / 3;
  }
}

// Straight RGBA of one texel, 0xRRGGBBAA.
std::uint32_t texel(const gfx::Texture& t, int x, int y) {
  // Rows are stored one after another with 4 bytes per texel, so (5, 1) in a texture 64 wide
  // starts at (64 + 5) * 4 = 276.
  const std::size_t o = (static_cast<std::size_t>(y) * t.width + x) * 4;
  // Each byte is widened to unsigned before the shift, since 0xff shifted by 24 would not fit in a
  // signed int.
  return (std::uint32_t{t.rgba[o]} << 24) | (std::uint32_t{t.rgba[o + 1]} << 16) | (std::uint32_t{t.rgba[o + 2]} << 8) |
         t.rgba[o + 3];
}

// Gives the first child of that name, so one of the two kerb strips for "kerb", or null when there
// is none. The node still belongs to the surfaces.
const gfx::Node* child(const gfx::Node& surfaces, const std::string& name) {
  for (const auto& c : surfaces.children())
    if (c->name == name) return c.get();
  return nullptr;
}

TEST(TrackSurfaces, LayersTexturesAndStartLine) {
  const Track& track = testing::builtCircuit(0);
  const gfx::Node& surfaces = testing::builtSurfaces(0);
  EXPECT_EQ(surfaces.name, "track");
  struct Layer {
    const char* name;
    int count;
    float height;
    int size;
  };
  // The heights all differ, from ground at -0.05 through road, sand and start line to kerb at
  // 0.04, because overlapping layers at one height would flicker against each other.
  const Layer layers[] = {{"ground", 1, -0.05f, 256},
                          {"road", 1, 0.01f, 256},
                          {"kerb", 2, 0.04f, 64},
                          {"sand", 2, 0.02f, 128},
                          {"start-line", 1, 0.03f, 64}};
  for (const Layer& l : layers) {
    int count = 0;
    for (const auto& c : surfaces.children()) {
      if (c->name != l.name) continue;
      ++count;
      EXPECT_TRUE(c->receiveShadow) << l.name;
      EXPECT_EQ(c->material->kind, gfx::MaterialKind::Lambert) << l.name;
      EXPECT_FLOAT_EQ(c->geometry->positions[0].y, l.height) << l.name;
      const gfx::Texture& t = *c->material->map;
      EXPECT_EQ(t.width, l.size) << l.name;
      EXPECT_TRUE(t.srgb);
      EXPECT_EQ(t.anisotropy, 4);
      // The name is turned into a std::string so that the text is compared and not the pointers.
      EXPECT_EQ(t.repeat, std::string(l.name) != "start-line") << l.name;
    }
    // A layer that is missing altogether never enters the checks above, so only this count catches
    // it.
    EXPECT_EQ(count, l.count) << l.name;
  }

  // Ground: 1600 m square, texture repeated 120 times.
  const gfx::Geometry& ground = *child(surfaces, "ground")->geometry;
  EXPECT_FLOAT_EQ(ground.boundsMax().x - ground.boundsMin().x, 1600.0f);
  EXPECT_FLOAT_EQ(ground.boundsMax().z - ground.boundsMin().z, 1600.0f);
  // That makes one repeat about 13.3 m long, 1600 / 120.
  EXPECT_FLOAT_EQ(ground.uvs[2].x, 120.0f);

  // Road: edge lines and the dash are white over the speckled asphalt.
  const gfx::Texture& road = *child(surfaces, "road")->material->map;
  // Blended white is enough: red, green and blue must each pass 150, and alpha is ignored.
  auto whiteish = [](std::uint32_t c) {
    return (c >> 24) > 150 && ((c >> 16) & 0xff) > 150 && ((c >> 8) & 0xff) > 150;
  };
  // Columns 8 and 246 lie near the two edges of the 256 wide texture and 127 at its middle. Row 60
  // meets a dash, while column 60 is plain asphalt between the lines.
  EXPECT_TRUE(whiteish(texel(road, 8, 200)));
  EXPECT_TRUE(whiteish(texel(road, 246, 10)));
  EXPECT_TRUE(whiteish(texel(road, 127, 60)));
  EXPECT_FALSE(whiteish(texel(road, 127, 180)));  // the gap between dashes
  EXPECT_FALSE(whiteish(texel(road, 60, 60)));

  // Kerb: red top half, light grey bottom half.
  const gfx::Texture& kerb = *child(surfaces, "kerb")->material->map;
  EXPECT_EQ(texel(kerb, 10, 10), 0xd8313bffu);
  EXPECT_EQ(texel(kerb, 10, 50), 0xe8e8e8ffu);

  // Start line: chequers, dark where column + row is odd, centred on sample 0, as wide as the road.
  const gfx::Node& line = *child(surfaces, "start-line");
  const gfx::Texture& checker = *line.material->map;
  EXPECT_EQ(checker.height, 16);
  // Read as squares of 4 texels, (5, 1) is column 1, row 0, an odd sum and dark, while (5, 5) is
  // column 1, row 1, an even sum and white.
  EXPECT_EQ(texel(checker, 1, 1), 0xffffffffu);
  EXPECT_EQ(texel(checker, 5, 1), 0x111111ffu);
  EXPECT_EQ(texel(checker, 5, 5), 0xffffffffu);
  // Sample 0 lies at the origin, so the middle of the bounds should have x and z of 0.
  const glm::vec3 centre = (line.geometry->boundsMin() + line.geometry->boundsMax()) * 0.5f;
  EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
  EXPECT_NEAR(centre.z, 0.0f, 1e-4f);
  const auto& q = line.geometry->positions;
  // The first edge crosses the road, twice the half width of 8, and the second runs 2.4 along it.
  EXPECT_NEAR(glm::length(q[1] - q[0]), 16.0f, 1e-4f);
  EXPECT_NEAR(glm::length(q[2] - q[1]), 2.4f, 1e-4f);
  // A dot product of 1 means the edge points along the normal, from left to right; a flipped quad
  // would give -1.
  EXPECT_NEAR(glm::dot(glm::normalize(q[1] - q[0]), track.samples[0].n), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace world
