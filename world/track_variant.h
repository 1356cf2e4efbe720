// The four ways round a circuit: as built, driven the other way round, reflected left to right,
// and both. A variant changes only the samples a Track is built with (the same road from the
// same control points), so everything that works from the samples (lap counting, the start
// line and grid, the racing line, scenery rules, the minimap) follows it without knowing.
//
// Things placed at fixed spots of the circuit (item boxes, boost pads) are given for the normal
// direction and moved onto a variant with `sameSpot`, so they stay where they stand.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace world {

class Track;

enum class TrackVariant { normal, reverse, mirror, mirrorReverse };

inline constexpr std::array<TrackVariant, 4> kTrackVariants{TrackVariant::normal, TrackVariant::reverse,
                                                            TrackVariant::mirror, TrackVariant::mirrorReverse};

constexpr bool reversed(TrackVariant v) { return v == TrackVariant::reverse || v == TrackVariant::mirrorReverse; }
constexpr bool mirrored(TrackVariant v) { return v == TrackVariant::mirror || v == TrackVariant::mirrorReverse; }

// "Normal", "Reverse", "Mirror", "Mirror reverse": what the track card shows.
const char* variantLabel(TrackVariant v);
// "normal", "reverse", "mirror", "mirror-reverse": how the variant is named in stored records
// and interface attributes.
const char* variantSlug(TrackVariant v);
std::optional<TrackVariant> variantFromSlug(std::string_view slug);

// A spot of the normal circuit, `along` metres from the start line and `lat` metres to the
// right, as the same spot on `track`'s variant.
struct LapSpot {
  float along = 0.0f;
  float lat = 0.0f;
};
LapSpot sameSpot(const Track& track, float along, float lat);

}  // namespace world
