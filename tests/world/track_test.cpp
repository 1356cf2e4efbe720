/*
 * Checks a track's 900 samples round the closed lap, its lookups by distance with at() and by
 * position with nearest(), and the meshes under its group. Most tests read a const track from
 * circuit(); those that add a ribbon or change the control points construct their own. Lookup
 * tests take their expected values from the samples themselves, so they hold for whatever shape
 * the circuit has. The lap and surface tests pin fixed numbers such as lengths, heights and
 * colours.
 */
#include "world/track.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "built_circuits.h"

namespace world {
namespace {

const Track& circuit(int index) { return testing::builtCircuit(index); }

// One row per circuit: its index with the expected name, lap length and half-width. Length is
// compared within 0.1, half-width as a float equality.
struct LapCase {
  int index;
  const char* name;
  float length;
  float hw;
};

class TrackLapTest : public ::testing::TestWithParam<LapCase> {};

TEST_P(TrackLapTest, SamplesLengthAndHalfWidth) {
  const LapCase& c = GetParam();
  const Track& track = circuit(c.index);
  EXPECT_EQ(track.def.name, c.name);
  EXPECT_NEAR(track.length, c.length, 0.1f);
  EXPECT_FLOAT_EQ(track.hw, c.hw);
  ASSERT_EQ(track.samples.size(), 900u);
  // Sample 0 is the first control point.
  EXPECT_FLOAT_EQ(track.samples[0].p.x, 0.0f);
  EXPECT_FLOAT_EQ(track.samples[0].p.z, 0.0f);
  EXPECT_FLOAT_EQ(track.samples[0].d, 0.0f);
  // Evenly spaced (within what the 200-step arc table resolves), unit tangents in the ground plane, normals to the
  // right.
  const float spacing = c.length / 900.0f;
  for (std::size_t i = 0; i < 900; ++i) {
    const TrackSample& s = track.samples[i];
    // The modulo pairs sample 899 with sample 0, so the closing gap is held to the same spacing as
    // the others.
    const TrackSample& next = track.samples[(i + 1) % 900];
    // For a lap of 739.2 the spacing is about 0.821, and the 15 percent margin accepts gaps from
    // about 0.70 to 0.94.
    EXPECT_NEAR(glm::length(next.p - s.p), spacing, spacing * 0.15f) << i;
    EXPECT_NEAR(glm::length(s.t), 1.0f, 1e-5f);
    EXPECT_EQ(s.t.y, 0.0f);
    // The normal is the tangent turned a quarter in the ground plane: t = (1, 0, 0) gives n = (0,
    // 0, 1).
    EXPECT_FLOAT_EQ(s.n.x, -s.t.z);
    EXPECT_FLOAT_EQ(s.n.z, s.t.x);
    // Sample 0 has no predecessor. The strict comparison also rules out two samples sharing one
    // distance.
    if (i > 0) {
      EXPECT_GT(s.d, track.samples[i - 1].d);
    }
  }
  // The last sample's distance is not the lap length; the straight gap from sample 899 back to
  // sample 0 has to be added.
  const float closing = glm::length(track.samples[0].p - track.samples[899].p);
  EXPECT_NEAR(track.length, track.samples[899].d + closing, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Circuits, TrackLapTest,
                         ::testing::Values(LapCase{0, "Sunny Circuit", 739.2f, 8.0f},
                                           LapCase{1, "Sunset Speedway", 1036.9f, 8.5f},
                                           LapCase{2, "Night Ring", 929.8f, 7.5f}));

TEST(TrackAt, WrapsIntoOneLapAndPicksTheSampleAtOrBelow) {
  const Track& track = circuit(0);
  const float L = track.length;
  const float d899 = track.samples[899].d;
  struct Case {
    float distance;
    int sample;
  };
  // The sample at or just below L - 10, found independently.
  int before = 0;
  // Distances rise with the index, so the last match the loop stores is the largest sample not
  // beyond L - 10.
  for (int i = 0; i < 900; ++i)
    if (track.samples[static_cast<std::size_t>(i)].d <= L - 10.0f) before = i;
  const Case cases[] = {
      {0.0f, 0},
      {L, 0},
      {2 * L, 0},
      {-10.0f, before},
      {L - 10.0f, before},
      {(d899 + L) / 2, 899},  // the closing stretch after the last sample
      {track.samples[450].d, 450},
      {track.samples[450].d + 0.01f, 450},
      {track.samples[451].d - 0.01f, 450},
      {NAN, 0},  // a broken distance falls back to the start line rather than off the table
      {INFINITY, 0},
  };
  for (const Case& c : cases) {
    // With no lateral offset the point must equal the sample exactly, which shows that at() does
    // not interpolate: 0.01 past sample 450 still gives the position of sample 450. Whole laps
    // fold to the start, and -10 folds to L - 10.
    const TrackPoint pt = track.at(c.distance, 0.0f);
    EXPECT_EQ(pt.i, c.sample) << "distance " << c.distance;
    EXPECT_EQ(pt.p, track.samples[static_cast<std::size_t>(c.sample)].p);
  }
}

TEST(TrackAt, LateralMovesToTheDriversRight) {
  const Track& track = circuit(1);
  const TrackPoint pt = track.at(track.samples[200].d, 2.0f);
  const TrackSample& s = track.samples[200];
  EXPECT_EQ(pt.t, s.t);
  EXPECT_EQ(pt.n, s.n);
  EXPECT_NEAR(glm::length(pt.p - s.p), 2.0f, 1e-4f);
  // Right of the direction of travel: the cross product t x (p - s.p) points down (y up).
  EXPECT_LT(glm::cross(s.t, pt.p - s.p).y, 0.0f);
  // The round trip has to agree: an offset of 2 put in through at() comes back from nearest() with
  // the same sign and size.
  EXPECT_NEAR(track.nearest(pt.p.x, pt.p.z).lat, 2.0f, 1e-3f);
}

TEST(TrackNearest, LateralSign) {
  const Track& track = circuit(2);
  for (int i : {0, 123, 640}) {
    const TrackSample& s = track.samples[static_cast<std::size_t>(i)];
    const glm::vec3 right = s.p + s.n;
    const glm::vec3 left = s.p - s.n;
    // The right-hand point is looked up with a hint and the left-hand one without, so the sign is
    // checked in both the windowed and the full search.
    const TrackNearest r = track.nearest(right.x, right.z, i);
    const TrackNearest l = track.nearest(left.x, left.z);
    EXPECT_EQ(r.i, i);
    EXPECT_NEAR(r.lat, 1.0f, 1e-3f);
    EXPECT_EQ(l.i, i);
    EXPECT_NEAR(l.lat, -1.0f, 1e-3f);
    EXPECT_EQ(r.s, &track.samples[static_cast<std::size_t>(i)]);  // the stored sample, not a copy
  }
}

TEST(TrackNearest, BrokenPositionStillGivesASample) {
  const Track& track = circuit(0);
  // Comparisons with NaN are false, so no candidate ever counts as closer. The result must still
  // be a valid index, also for hints 0 and 899, whose windows cross the start line.
  for (int hint : {-1, 0, 899}) {
    const TrackNearest hit = track.nearest(NAN, 0.0f, hint);
    EXPECT_GE(hit.i, 0);
    EXPECT_LT(hit.i, 900);
    EXPECT_EQ(hit.s, &track.samples[static_cast<std::size_t>(hit.i)]);
  }
}

TEST(TrackNearest, WindowCoversHintPlusMinus25WrappedRoundTheLap) {
  const Track& track = circuit(0);
  struct Case {
    int hint;
    int reachable;    // inside the window
    int unreachable;  // just outside it
  };
  // Both window edges, with wrapping: hint 5 reaches down to -20, which is 880, and up to 30. Hint
  // 890 reaches down to 865 and up to 915, which is 15.
  const Case cases[] = {{5, 880, 879}, {5, 30, 31}, {890, 865, 864}, {890, 15, 16}, {400, 375, 374}};
  for (const Case& c : cases) {
    const TrackSample& in = track.samples[static_cast<std::size_t>(c.reachable)];
    EXPECT_EQ(track.nearest(in.p.x, in.p.z, c.hint).i, c.reachable) << "hint " << c.hint;
    const TrackSample& out = track.samples[static_cast<std::size_t>(c.unreachable)];
    const TrackNearest windowed = track.nearest(out.p.x, out.p.z, c.hint);
    EXPECT_NE(windowed.i, c.unreachable) << "hint " << c.hint;
    // Without a hint the same point finds its own sample, so the miss above comes from the window
    // and not from a closer neighbour.
    EXPECT_EQ(track.nearest(out.p.x, out.p.z).i, c.unreachable);
  }
}

TEST(TrackNearest, TieGoesToTheFirstCandidateInScanOrder) {
  const Track& track = circuit(0);
  // The midpoint of two neighbouring samples is equally far from both (up to rounding): pick
  // two samples whose midpoint really is a tie in float arithmetic.
  for (int i = 0; i < 899; ++i) {
    const glm::vec3 a = track.samples[static_cast<std::size_t>(i)].p;
    const glm::vec3 b = track.samples[static_cast<std::size_t>(i + 1)].p;
    const glm::vec3 m = (a + b) * 0.5f;
    const float da = (a.x - m.x) * (a.x - m.x) + (a.z - m.z) * (a.z - m.z);
    const float db = (b.x - m.x) * (b.x - m.x) + (b.z - m.z) * (b.z - m.z);
    // The comparison is exact on purpose: with any difference in the rounded distances one sample
    // would win by being nearer, and scan order would not be tested.
    if (da != db) continue;
    EXPECT_EQ(track.nearest(m.x, m.z).i, i);
    // With hint i + 1 the window starts at i - 24, so it holds both samples and meets i first.
    EXPECT_EQ(track.nearest(m.x, m.z, i + 1).i, i);  // the window scans upward from hint - 25
    return;
  }
  // Reached only when no pair ties exactly. The test is then reported as skipped rather than
  // passed, since nothing was checked.
  GTEST_SKIP() << "no exact tie between neighbouring samples";
}

TEST(Track, DegenerateControlPointsStillGiveUsableLookups) {
  TrackDef point = trackDefs()[0];
  // Three equal points make a lap of length 0. Folding distance 12 into it must still give sample
  // 0, and the tangent must have unit length although the points define no direction.
  point.points = {{5, 5}, {5, 5}, {5, 5}};
  const Track track(point);
  EXPECT_EQ(track.length, 0.0f);
  EXPECT_EQ(track.at(12.0f, 1.0f).i, 0);
  EXPECT_EQ(track.nearest(0, 0).i, 0);
  EXPECT_NEAR(glm::length(track.samples[0].t), 1.0f, 1e-5f);
}

TEST(TrackRibbon, SpansTheOffsetsAndRunsTheTextureAcrossTheClosingStretch) {
  // A track of its own, since ribbon() adds a mesh to the track's group and circuit() hands out
  // const tracks.
  Track track(trackDefs()[0]);
  const std::size_t before = track.group->children().size();
  auto material = std::make_shared<gfx::Material>();
  auto mesh = track.ribbon(-3.0f, 5.0f, 10.0f, material, 0.5f);
  ASSERT_EQ(track.group->children().size(), before + 1);
  EXPECT_EQ(track.group->children().back(), mesh);
  EXPECT_TRUE(mesh->receiveShadow);
  EXPECT_EQ(mesh->material, material);
  const gfx::Geometry& g = *mesh->geometry;
  // 901 rows of two vertices make 1802: one row per sample plus a repeat of sample 0. The 900
  // strips between them have two triangles each, which makes 5400 indices.
  ASSERT_EQ(g.positions.size(), 1802u);
  ASSERT_EQ(g.indices.size(), 5400u);
  // Row r holds vertex 2r at the first offset and 2r + 1 at the second. An offset of -3 lies to
  // the left of the centre line, +5 to the right, and both are raised by 0.5.
  for (std::size_t r : {std::size_t{0}, std::size_t{450}}) {
    const TrackSample& s = track.samples[r];
    EXPECT_NEAR(glm::length(g.positions[2 * r] - (s.p - 3.0f * s.n + glm::vec3(0, 0.5f, 0))), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(g.positions[2 * r + 1] - (s.p + 5.0f * s.n + glm::vec3(0, 0.5f, 0))), 0.0f, 1e-4f);
    EXPECT_EQ(g.uvs[2 * r], glm::vec2(0.0f, s.d / 10.0f));
    EXPECT_EQ(g.uvs[2 * r + 1], glm::vec2(1.0f, s.d / 10.0f));
  }
  // The last row lies on sample 0 but carries v = length / uvScale.
  EXPECT_EQ(g.positions[1800], g.positions[0]);
  // Here v is about 73.9 for a lap of 739.2. Sharing row 0, where v is 0, would run the whole
  // texture backwards through the last strip.
  EXPECT_FLOAT_EQ(g.uvs[1800].y, track.length / 10.0f);
  // Every triangle faces up.
  for (std::size_t k = 0; k < g.indices.size(); k += 3) {
    const glm::vec3 a = g.positions[g.indices[k]], b = g.positions[g.indices[k + 1]], c = g.positions[g.indices[k + 2]];
    // A positive y in the cross product means the corners run counter-clockwise seen from above.
    // ASSERT stops at the first bad triangle instead of reporting thousands.
    ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << k / 3;
  }
}

// Straight RGBA of one texel, 0xRRGGBBAA.
std::uint32_t texel(const gfx::Texture& t, int x, int y) {
  // Texels are four bytes each, packed row by row: x = 5, y = 1 in a texture 64 wide starts at (64
  // + 5) * 4 = 276.
  const std::size_t o = (static_cast<std::size_t>(y) * t.width + x) * 4;
  return (std::uint32_t{t.rgba[o]} << 24) | (std::uint32_t{t.rgba[o + 1]} << 16) | (std::uint32_t{t.rgba[o + 2]} << 8) |
         t.rgba[o + 3];
}

// Returns the first child with that name, or null when there is none. For "kerb", which occurs
// twice, that is the first of the two.
const gfx::Node* child(const Track& track, const std::string& name) {
  for (const auto& c : track.group->children())
    if (c->name == name) return c.get();
  return nullptr;
}

TEST(TrackSurfaces, LayersTexturesAndStartLine) {
  const Track& track = circuit(0);
  struct Layer {
    const char* name;
    int count;
    float height;
    int size;
  };
  // The heights are all different, giving the order ground, road, sand, start line, kerb from the
  // bottom up. Surfaces at equal height would flicker against each other in the depth test.
  const Layer layers[] = {{"ground", 1, -0.05f, 256},
                          {"road", 1, 0.01f, 256},
                          {"kerb", 2, 0.04f, 64},
                          {"sand", 2, 0.02f, 128},
                          {"start-line", 1, 0.03f, 64}};
  for (const Layer& l : layers) {
    int count = 0;
    for (const auto& c : track.group->children()) {
      if (c->name != l.name) continue;
      ++count;
      EXPECT_TRUE(c->receiveShadow) << l.name;
      EXPECT_EQ(c->material->kind, gfx::MaterialKind::Lambert) << l.name;
      EXPECT_FLOAT_EQ(c->geometry->positions[0].y, l.height) << l.name;
      const gfx::Texture& t = *c->material->map;
      EXPECT_EQ(t.width, l.size) << l.name;
      EXPECT_TRUE(t.srgb);
      EXPECT_EQ(t.anisotropy, 4);
      EXPECT_EQ(t.repeat, std::string(l.name) != "start-line") << l.name;
    }
    // Without this count a layer that is absent would pass, because the checks in the loop would
    // not run for it.
    EXPECT_EQ(count, l.count) << l.name;
  }

  // Ground: 1600 m square, texture repeated 120 times.
  const gfx::Geometry& ground = *child(track, "ground")->geometry;
  EXPECT_FLOAT_EQ(ground.boundsMax().x - ground.boundsMin().x, 1600.0f);
  EXPECT_FLOAT_EQ(ground.boundsMax().z - ground.boundsMin().z, 1600.0f);
  // With 120 repeats over 1600 m, one tile covers about 13.3 m.
  EXPECT_FLOAT_EQ(ground.uvs[2].x, 120.0f);

  // Road: edge lines and the dash are white over the speckled asphalt.
  const gfx::Texture& road = *child(track, "road")->material->map;
  // Alpha is ignored, and the limit of 150 per channel is loose enough for white paint blended
  // with the asphalt below it.
  auto whiteish = [](std::uint32_t c) {
    return (c >> 24) > 150 && ((c >> 16) & 0xff) > 150 && ((c >> 8) & 0xff) > 150;
  };
  EXPECT_TRUE(whiteish(texel(road, 8, 200)));
  EXPECT_TRUE(whiteish(texel(road, 246, 10)));
  EXPECT_TRUE(whiteish(texel(road, 127, 60)));
  EXPECT_FALSE(whiteish(texel(road, 127, 180)));  // the gap between dashes
  EXPECT_FALSE(whiteish(texel(road, 60, 60)));

  // Kerb: red top half, light grey bottom half.
  const gfx::Texture& kerb = *child(track, "kerb")->material->map;
  EXPECT_EQ(texel(kerb, 10, 10), 0xd8313bffu);
  EXPECT_EQ(texel(kerb, 10, 50), 0xe8e8e8ffu);

  // Start line: chequers, dark where column + row is odd, centred on sample 0, as wide as the road.
  const gfx::Node& line = *child(track, "start-line");
  const gfx::Texture& checker = *line.material->map;
  EXPECT_EQ(checker.height, 16);
  // The three texels lie in neighbouring squares: (5, 1) is column 1, row 0, an odd sum and so
  // dark, while (5, 5) is column 1, row 1, an even sum and so white.
  EXPECT_EQ(texel(checker, 1, 1), 0xffffffffu);
  EXPECT_EQ(texel(checker, 5, 1), 0x111111ffu);
  EXPECT_EQ(texel(checker, 5, 5), 0xffffffffu);
  const glm::vec3 centre = (line.geometry->boundsMin() + line.geometry->boundsMax()) * 0.5f;
  EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
  EXPECT_NEAR(centre.z, 0.0f, 1e-4f);
  const auto& q = line.geometry->positions;
  // The line is 16 wide, twice this circuit's half-width of 8, and its first edge runs along the
  // normal of sample 0, straight across the road.
  EXPECT_NEAR(glm::length(q[1] - q[0]), 16.0f, 1e-4f);
  EXPECT_NEAR(glm::length(q[2] - q[1]), 2.4f, 1e-4f);
  EXPECT_NEAR(glm::dot(glm::normalize(q[1] - q[0]), track.samples[0].n), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace world
