#include "world/track_variant.h"

#include <algorithm>
#include <cmath>

#include "world/track.h"

namespace world {

const char* variantLabel(TrackVariant v) {
  switch (v) {
    case TrackVariant::normal: return "Normal";
    case TrackVariant::reverse: return "Reverse";
    case TrackVariant::mirror: return "Mirror";
    case TrackVariant::mirrorReverse: return "Mirror reverse";
  }
  return "Normal";
}

const char* variantSlug(TrackVariant v) {
  switch (v) {
    case TrackVariant::normal: return "normal";
    case TrackVariant::reverse: return "reverse";
    case TrackVariant::mirror: return "mirror";
    case TrackVariant::mirrorReverse: return "mirror-reverse";
  }
  return "normal";
}

std::optional<TrackVariant> variantFromSlug(std::string_view slug) {
  for (TrackVariant v : kTrackVariants)
    if (slug == variantSlug(v)) return v;
  return std::nullopt;
}

LapSpot sameSpot(const Track& track, float along, float lat) {
  LapSpot spot{along, lat};
  if (reversed(track.variant) && track.length > 0.0f) {
    // Sample i of the normal direction is sample 900 - i the other way round, where the distance
    // from the start is length - d(i). The normal sample at or below `along` is thus the first
    // one at or beyond length - along; the spot takes that sample's own distance, which `at`
    // turns back into exactly that sample.
    const float back = track.length - std::fmod(std::fmod(along, track.length) + track.length, track.length);
    const auto it = std::lower_bound(track.samples.begin() + 1, track.samples.end(), back,
                                     [](const TrackSample& s, float d) { return s.d < d; });
    spot.along = it == track.samples.end() ? 0.0f : it->d;
  }
  // Driving the other way round, or reflected, swaps right and left; both together keep them.
  if (reversed(track.variant) != mirrored(track.variant)) spot.lat = -lat;
  return spot;
}

}  // namespace world
