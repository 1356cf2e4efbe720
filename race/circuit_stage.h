// The loaded circuit as the game sees it: loading a circuit by index and variant (a no-op when
// it is the one already loaded, which keeps its item field with slicks and rockets), and the current
// Track, ItemField and the field's view. The world's track loader stands behind it in the program; tests use a
// small stand-in that builds the same Track and ItemField.
#pragma once

#include <functional>
#include <span>

#include "world/prop_bounds.h"
#include "world/track.h"

namespace race {

class ItemField;
class ItemFieldView;

class CircuitStage {
 public:
  virtual ~CircuitStage() = default;
  // Completes (possibly later, on the interface thread) when the circuit is in the scene; ok is
  // false when it could not be loaded.
  virtual void loadTrack(int index, world::TrackVariant variant, std::function<void(bool ok)> done) = 0;
  virtual int loadedIndex() const = 0;
  virtual world::TrackVariant loadedVariant() const = 0;
  virtual const world::Track* track() const = 0;
  virtual ItemField* items() const = 0;
  virtual ItemFieldView* itemView() const = 0;
  // Where the circuit's props stand, for keeping the camera out of them; none by default.
  virtual std::span<const world::PropBox> props() const { return {}; }
};

}  // namespace race
