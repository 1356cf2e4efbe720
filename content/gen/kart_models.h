// The five karts. They share one chassis layout, the one the driving code relies on: forward is
// +z, the left side is +x, the wheel hubs sit at x ±0.277, y 0.21, z +0.324 (front) and −0.361
// (back), and the kart spans 0.97 × 1.33 × 1.43 model units. Each kart paints that chassis in its
// own colours and adds the details that fit its name.
#pragma once

#include <string_view>
#include <vector>

#include "content/gen/model.h"

namespace content {

struct KartInfo {
  std::string_view id;    // model and portrait name, e.g. "kart-oobi"
  std::string_view name;  // "Blaze"
};

// In the game's kart table order.
const std::vector<KartInfo>& kartTable();

// Node "kart-xxxx" (the body) with children "wheel-front-left", "wheel-front-right",
// "wheel-back-left", "wheel-back-right" and "character". Throws std::invalid_argument for an
// unknown id.
Model buildKart(std::string_view id);

}  // namespace content
