// One circuit: the built-in circuit table, the closed centre-line curve sampled into 900 evenly
// spaced samples, and the lookups every other part of the game uses (`nearest`, `at`). What the
// circuit looks like (its painted surfaces) is made from it by world/view/track_surfaces.h.
//
// A Track is built whole in its constructor and never changes afterwards. Everything that needs
// the shape of the circuit reads `samples`, `length`, `hw` and `def`; nothing goes back to the
// curve after sampling. World coordinates: metres, y up, the circuit lies in the x-z plane; the
// normal n = (-t.z, 0, t.x) points to the driver's right, so lateral offsets are positive there.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "world/catmull_rom.h"
#include "world/track_variant.h"

namespace world {

// One built-in circuit. Colours are sRGB text ("#rrggbb").
struct TrackDef {
  std::string name;
  float width = 16.0f;             // road width; half width hw = width / 2
  std::string grass;               // ground colour
  std::array<std::string, 2> sky;  // gradient top, bottom; the bottom is also the fog colour
  std::string sun;                 // sun light colour
  float sunI = 1.0f;               // sun light intensity
  struct Hemi {
    std::string sky;
    std::string ground;
    float intensity = 1.0f;
  } hemi;
  std::array<float, 2> fog{0.0f, 0.0f};  // linear fog near, far (m)
  std::vector<glm::vec2> points;         // control points (x, z) in driving order
  bool night = false;
  std::string road = "#4a4d55";
  std::string sand = "#d9c38a";
};

// The circuit table, in menu and cup order: "Sunny Circuit", "Sunset Speedway", "Night Ring".
const std::vector<TrackDef>& trackDefs();

inline constexpr int kTrackSamples = 900;
inline constexpr int kNearestWindow = 25;  // a hinted search covers hint - 25 .. hint + 25

struct TrackSample {
  glm::vec3 p{0.0f};  // centre-line point, y = 0
  glm::vec3 t{0.0f};  // unit direction of travel, y = 0
  glm::vec3 n{0.0f};  // unit right-hand normal (-t.z, 0, t.x)
  float d = 0.0f;     // distance from sample 0 along the polyline through the samples
};

// Result of `nearest`: the sample index, the signed lateral offset (positive to the right) and
// the stored sample itself (read-only; valid as long as the Track lives).
struct TrackNearest {
  int i = 0;
  float lat = 0.0f;
  const TrackSample* s = nullptr;
};

// Result of `at`: a new point moved sideways from the sample, the sample's own tangent and
// normal, and its index.
struct TrackPoint {
  glm::vec3 p{0.0f};
  glm::vec3 t{0.0f};
  glm::vec3 n{0.0f};
  int i = 0;
};

class Track {
 public:
  // Builds the curve, the samples, `length` and `hw`. A variant
  // reflects the samples left to right (x to -x) and/or runs them the other way round from the
  // same start point; the curve itself is always the normal one.
  explicit Track(const TrackDef& def, TrackVariant variant = TrackVariant::normal);

  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;

  // Nearest sample to a ground position. hint >= 0 searches only the 51 samples from hint - 25
  // to hint + 25 (wrapped round the lap); a negative hint searches all 900. Ties go to the
  // candidate met first in scan order.
  TrackNearest nearest(float x, float z, int hint = -1) const;

  // The sample at or just below `distance` along the lap (any distance; wrapped into one lap),
  // moved `lateral` metres along its normal. No interpolation between samples.
  TrackPoint at(float distance, float lateral) const;

  TrackDef def;
  TrackVariant variant = TrackVariant::normal;
  CatmullRom curve;
  std::vector<TrackSample> samples;  // kTrackSamples of them; sample 0 is the first control point
  float length = 0.0f;               // lap length, including the closing stretch 899 -> 0
  float hw = 0.0f;                   // half road width
};

}  // namespace world
