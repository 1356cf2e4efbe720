// The race's items on a loaded circuit, as the track loader holds them: the item field (the
// simulation) and its view (what the scene shows of it), made together for every new circuit.
#pragma once

#include <functional>
#include <memory>

#include "race/item_field.h"
#include "race/item_field_view.h"
#include "race/item_textures.h"
#include "world/track_loader.h"

namespace race {

class ItemsOnTrack final : public world::TrackItems {
 public:
  ItemsOnTrack(const world::Track& track, RandomSource& random, const ItemTextures& textures = {})
      : field(track, random), view(field, textures) {
    view.sync();
  }

  // The factory the track loader makes them with; `paint` (when given) paints the box and pad
  // faces for each circuit.
  static std::function<std::unique_ptr<world::TrackItems>(world::Track&)> factory(RandomSource& random,
                                                                                  PaintItemTextures paint = {});

  gfx::NodePtr group() override { return view.group(); }

  ItemField field;
  ItemFieldView view;
};

}  // namespace race
