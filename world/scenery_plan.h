// Where the props of a circuit stand, worked out from the track samples alone: fences along both
// sides, barriers on the outside of bends, a deterministic tree scatter, light posts on night
// circuits, and the positions of the landmark props near the start. Pure computation, so every
// circuit can be checked without loading a model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "world/track.h"

namespace world {

// One prop on the ground: position (y = 0), yaw about the vertical axis (the model's +z turns to
// (sin yaw, 0, cos yaw)) and uniform scale.
struct Placement {
  float x = 0.0f;
  float z = 0.0f;
  float yaw = 0.0f;
  float scale = 1.0f;
};

// A single landmark prop.
struct Landmark {
  std::string model;
  Placement at;
};

// The Park-Miller minimal standard generator: state = state * 16807 mod (2^31 - 1).
class ParkMiller {
 public:
  explicit ParkMiller(std::uint32_t seed) : state_(seed) {}
  double next();

 private:
  std::uint64_t state_;
};

struct SceneryPlan {
  std::vector<Placement> fences;
  std::vector<Placement> barrierRed;
  std::vector<Placement> barrierWhite;
  std::vector<Placement> treeLarge;
  std::vector<Placement> treeSmall;
  std::vector<Placement> lightPosts;  // night circuits only
  int treeCandidates = 0;             // candidates drawn before the scatter stopped
  // Single props near the start in placement order: grandstands, tents, flags, chequered flags.
  std::vector<Landmark> landmarks;
  // Three pairs of banner towers round the lap, placed after the light posts.
  std::vector<Landmark> bannerTowers;
};

inline constexpr std::uint32_t kTreeSeed = 7;
inline constexpr int kTreeCandidates = 420;
inline constexpr int kTreeCap = 170;

// Heading of a direction in the ground plane: atan2(t.x, t.z).
float heading(const glm::vec3& t);

// The sample `s` metres along the lap (negative before the start line), picked proportionally
// (round half up), moved `w` metres along its normal.
glm::vec3 lapPosition(const Track& track, float s, float w);

std::vector<Placement> planFences(const Track& track);
void planBarriers(const Track& track, std::vector<Placement>& red, std::vector<Placement>& white);
void planTrees(const Track& track, SceneryPlan& plan);
std::vector<Placement> planLightPosts(const Track& track);
std::vector<Landmark> planLandmarks(const Track& track);
std::vector<Landmark> planBannerTowers(const Track& track);

SceneryPlan planScenery(const Track& track);

}  // namespace world
