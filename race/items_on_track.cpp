/*
 * Makes the function that builds a circuit's items; it holds random by reference, so random must
 * outlive it, and owns paint.
 */
#include "race/items_on_track.h"

namespace race {

std::function<std::unique_ptr<world::TrackItems>(world::Track&)> ItemsOnTrack::factory(RandomSource& random,
                                                                                       PaintItemTextures paint) {
  return [&random, paint = std::move(paint)](world::Track& t) {
    return std::make_unique<ItemsOnTrack>(t, random, paint ? paint() : ItemTextures{});
  };
}

}  // namespace race
