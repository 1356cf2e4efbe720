// The one pi the race code turns things by.
#pragma once

#include <numbers>

namespace race {

inline constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace race
