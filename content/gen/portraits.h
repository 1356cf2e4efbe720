// Kart portraits: each kart model rendered three-quarters from the front, on a transparent
// background with a soft ground shadow and a dark outline so it reads at 34 × 34 as well as at
// full size.
#pragma once

#include "content/gen/image_io.h"
#include "content/gen/model.h"

namespace content {

constexpr int kPortraitSize = 160;

Image renderPortrait(const Model& kart);

}  // namespace content
