// Colour helpers: hex text ("#RRGGBB") and CSS-style rgba() text to sRGB bytes and linear floats.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace gfx {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Parses "#rgb", "#rrggbb", "#rrggbbaa" and "rgba(r,g,b,a)" / "rgb(r,g,b)" (a from 0 to 1).
std::optional<Rgba8> parseColor(std::string_view text);

float srgbToLinear(float c);
float linearToSrgb(float c);

// sRGB colour text to linear RGB, as materials and lights want it. Unparseable text gives black.
glm::vec3 linearFromHex(std::string_view text);
// sRGB colour text to sRGB floats 0..1 (for 2D drawing).
glm::vec4 srgbFromText(std::string_view text);

}  // namespace gfx
