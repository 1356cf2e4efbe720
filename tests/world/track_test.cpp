#include "world/track.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace world {
namespace {

// Building a track paints its textures; the three circuits are built once for the whole file.
const Track& circuit(int index) {
  static std::unique_ptr<Track> tracks[3];
  if (!tracks[index]) tracks[index] = std::make_unique<Track>(trackDefs()[static_cast<std::size_t>(index)]);
  return *tracks[index];
}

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
  // Evenly spaced (within what the 200-step arc table resolves), unit tangents in the ground plane, normals to the right.
  const float spacing = c.length / 900.0f;
  for (std::size_t i = 0; i < 900; ++i) {
    const TrackSample& s = track.samples[i];
    const TrackSample& next = track.samples[(i + 1) % 900];
    EXPECT_NEAR(glm::length(next.p - s.p), spacing, spacing * 0.15f) << i;
    EXPECT_NEAR(glm::length(s.t), 1.0f, 1e-5f);
    EXPECT_EQ(s.t.y, 0.0f);
    EXPECT_FLOAT_EQ(s.n.x, -s.t.z);
    EXPECT_FLOAT_EQ(s.n.z, s.t.x);
    if (i > 0) {
      EXPECT_GT(s.d, track.samples[i - 1].d);
    }
  }
  const float closing = glm::length(track.samples[0].p - track.samples[899].p);
  EXPECT_NEAR(track.length, track.samples[899].d + closing, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Circuits, TrackLapTest,
                         ::testing::Values(LapCase{0, "Sunny Circuit", 739.2f, 8.0f},
                                           LapCase{1, "Sunset Speedway", 1036.9f, 8.5f},
                                           LapCase{2, "Night Ring", 929.8f, 7.5f}));

}  // namespace
}  // namespace world
