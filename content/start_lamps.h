// The start gantry's lamps, by the name of their node in the "overheadLights" model: three red
// ones that light one by one as the countdown shows 3, 2 and 1, then the green one for GO. The
// generator writes a node of that name for each lamp, holding only the lit lens; the dark lens
// stays in the gantry's own mesh behind it, so a hidden node reads as a lamp that is off.
#pragma once

#include <array>
#include <string_view>

namespace content {

inline constexpr std::array<std::string_view, 3> kStartRedLamps{"startLampRed1", "startLampRed2", "startLampRed3"};
inline constexpr std::string_view kStartGreenLamp = "startLampGreen";

}  // namespace content
