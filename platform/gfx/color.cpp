/*
 * Turns colour text into sRGB bytes and converts between sRGB and linear light. parseColor does
 * the reading; linearFromHex and srgbFromText call it and scale the bytes to 0..1 floats, the
 * first also decoding to linear, and both replace a failed parse with black.
 */
#include "platform/gfx/color.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace gfx {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// fmax returns its other argument for a NaN, so NaN becomes 0. The limits are applied before
// rounding so that the cast cannot wrap.
std::uint8_t clampByte(double v) { return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

}  // namespace

std::optional<Rgba8> parseColor(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text[0] == '#') {
    std::string_view h = text.substr(1);
    for (char c : h)
      if (hexDigit(c) < 0) return std::nullopt;
    Rgba8 out;
    if (h.size() == 3 || h.size() == 4) {
      // Doubling a hex digit equals multiplying it by 17: 8 becomes 136, which is 0x88, and f
      // becomes 255.
      out.r = static_cast<std::uint8_t>(hexDigit(h[0]) * 17);
      out.g = static_cast<std::uint8_t>(hexDigit(h[1]) * 17);
      out.b = static_cast<std::uint8_t>(hexDigit(h[2]) * 17);
      if (h.size() == 4) out.a = static_cast<std::uint8_t>(hexDigit(h[3]) * 17);
      return out;
    }
    if (h.size() == 6 || h.size() == 8) {
      auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(hexDigit(h[i]) * 16 + hexDigit(h[i + 1])); };
      out.r = byte(0);
      out.g = byte(2);
      out.b = byte(4);
      if (h.size() == 8) out.a = byte(6);
      return out;
    }
    return std::nullopt;
  }
  const auto open = text.find('(');
  const auto close = text.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  const std::string_view fn = text.substr(0, open);
  if (fn != "rgb" && fn != "rgba") return std::nullopt;
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  std::string args(text.substr(open + 1, close - open - 1));
  double v[4] = {0, 0, 0, 1};
  int n = 0;
  const char* p = args.c_str();
  while (*p && n < 4) {
    char* end = nullptr;
    v[n] = std::strtod(p, &end);
    // No number was read, as happens at the percent sign in "50%, 0, 0".
    if (end == p) return std::nullopt;
    ++n;
    p = end;
    while (*p == ' ' || *p == ',') ++p;
  }
  if (n < 3) return std::nullopt;
  // Alpha is scaled up from 0..1 first: 0.5 gives 127.5, rounded to 128.
  return Rgba8{clampByte(v[0]), clampByte(v[1]), clampByte(v[2]), clampByte(v[3] * 255.0)};
}

float srgbToLinear(float c) {
  // The constants are 1/12.92, 1/1.055 and 0.055/1.055 from the sRGB curve; byte 128 (0.502) comes
  // out near 0.216.
  return c < 0.04045f ? c * 0.0773993808f : std::pow(c * 0.9478672986f + 0.0521327014f, 2.4f);
}

float linearToSrgb(float c) { return c < 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 0.41666f) - 0.055f; }

glm::vec3 linearFromHex(std::string_view text) {
  const auto c = parseColor(text);
  if (!c) return glm::vec3(0.0f);
  return {srgbToLinear(c->r / 255.0f), srgbToLinear(c->g / 255.0f), srgbToLinear(c->b / 255.0f)};
}

glm::vec4 srgbFromText(std::string_view text) {
  const auto c = parseColor(text);
  if (!c) return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  return {c->r / 255.0f, c->g / 255.0f, c->b / 255.0f, c->a / 255.0f};
}

}  // namespace gfx
