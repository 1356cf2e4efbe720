// Shared by the end-to-end view tests: a player's store with the debug console switched on, a
// fixture that starts the game with it and waits for the menu, waiting on console answers, reading a patch of the
// window as one colour, and the colour the renderer should give a lit surface or a sky (hex colours are sRGB; lighting
// works on linear values, then ACES filmic tone mapping at exposure 1.05 and sRGB encoding).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_process.h"
#include "support/x11_probe.h"

namespace e2e {

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline std::filesystem::path storeFile(const std::filesystem::path& dataHome) {
  return dataHome / "com.lumora.skidlark" / "store.sqlite3";
}

// Writes skidlark.debug = 1 into the store under `dataHome` before the game starts, so that it
// answers console lines on standard input. False when the sqlite3 shell is missing or fails.
inline bool writeDebugStore(const std::filesystem::path& dataHome) {
  std::filesystem::create_directories(storeFile(dataHome).parent_path());
  const std::string command =
      "sqlite3 '" + storeFile(dataHome).string() +
      "' \"CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
      " INSERT OR REPLACE INTO kv VALUES ('skidlark.debug', '1');\" >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Sends `line` until its answer satisfies `ok`; the last answer is left in `last`.
inline bool waitForAnswer(GameProcess& game, const std::string& line, const std::function<bool(const std::string&)>& ok,
                          std::chrono::milliseconds timeout, std::string* last = nullptr) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    const auto answer = game.command(line);
    if (last) *last = answer.value_or("(no answer)");
    if (answer && ok(*answer)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Starts the game with the debug console on and waits for its window and the main menu.
class DebugGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (scripts/test starts one)";
    ASSERT_TRUE(x_.connected());
    ASSERT_TRUE(writeDebugStore(home_.path())) << "needs the sqlite3 shell (scripts/setup)";
    game_ = std::make_unique<GameProcess>(SKIDLARK_EXE, home_.path());
    window_ = x_.waitForWindow("skidlark", std::chrono::seconds(60));
    ASSERT_NE(window_, 0u) << "no window titled skidlark";
    ASSERT_TRUE(waitFor("game", "phase=menu", std::chrono::seconds(120)));
  }

  // Sends `line` until its answer contains `part`; a failure names the last answer.
  bool waitFor(const std::string& line, const std::string& part, std::chrono::milliseconds timeout) {
    std::string last;
    const bool ok = waitForAnswer(
        *game_, line, [&](const std::string& a) { return contains(a, part); }, timeout, &last);
    if (!ok) ADD_FAILURE() << "waiting for " << part << " from " << line << ", last answer: " << last;
    return ok;
  }

  X11Probe x_;
  TempDir home_{"view"};
  std::unique_ptr<GameProcess> game_;
  unsigned long window_ = 0;
};

// The number after "name=" in a console answer, or NaN.
inline double numberField(const std::string& answer, const std::string& name) {
  const auto at = answer.find(name + "=");
  if (at == std::string::npos) return std::nan("");
  return std::strtod(answer.c_str() + at + name.size() + 1, nullptr);
}

// The per-channel median of the pixels on a grid over the rectangle: one colour for a surface
// that carries lines, speckle or a stray prop in a few of its pixels.
inline Rgb medianColour(X11Probe& x, unsigned long window, int left, int top, int width, int height, int step = 6) {
  std::array<std::vector<int>, 3> channels;
  for (int y = top; y < top + height; y += step) {
    for (int px = left; px < left + width; px += step) {
      const Rgb c = x.pixel(window, px, y);
      channels[0].push_back(c.r);
      channels[1].push_back(c.g);
      channels[2].push_back(c.b);
    }
  }
  std::array<int, 3> m{};
  for (int i = 0; i < 3; ++i) {
    auto& v = channels[i];
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    m[i] = v[v.size() / 2];
  }
  return {m[0], m[1], m[2]};
}

inline int channelDistance(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline Rgb hexColour(const char* hex) {
  const unsigned v = static_cast<unsigned>(std::strtoul(hex + 1, nullptr, 16));
  return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
}

// The hue of a colour in degrees (0 red, 120 green, 240 blue); 0 for a grey.
inline double hueOf(const Rgb& c) {
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  if (hi == lo) return 0;
  const double d = hi - lo;
  double h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0) : hi == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

// A clearly coloured pixel (not a grey, not near black) whose hue is within `tolerance` degrees
// of `hue`: the same colour lit brighter or darker.
inline bool isHue(const Rgb& c, double hue, double tolerance) {
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  if (hi < 40 || hi - lo < 0.35 * hi) return false;
  const double d = std::fabs(hueOf(c) - hue);
  return std::min(d, 360 - d) <= tolerance;
}

namespace detail {

inline double toLinear(int c) {
  const double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

inline int toSrgb(double c) {
  c = std::clamp(c, 0.0, 1.0);
  const double s = c < 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  return static_cast<int>(std::lround(255.0 * s));
}

// ACES filmic (fitted RRT + ODT) with the renderer's exposure of 1.05.
inline std::array<double, 3> acesFilmic(std::array<double, 3> c) {
  constexpr double kIn[3][3] = {{0.59719, 0.35458, 0.04823}, {0.07600, 0.90834, 0.01566}, {0.02840, 0.13383, 0.83777}};
  constexpr double kOut[3][3] = {
      {1.60475, -0.53108, -0.07367}, {-0.10208, 1.10813, -0.00605}, {-0.00327, -0.07276, 1.07602}};
  for (double& v : c) v *= 1.05 / 0.6;
  std::array<double, 3> m{};
  for (int r = 0; r < 3; ++r) m[r] = kIn[r][0] * c[0] + kIn[r][1] * c[1] + kIn[r][2] * c[2];
  for (double& v : m) v = (v * (v + 0.0245786) - 0.000090537) / (v * (0.983729 * v + 0.4329510) + 0.238081);
  std::array<double, 3> out{};
  for (int r = 0; r < 3; ++r) out[r] = std::clamp(kOut[r][0] * m[0] + kOut[r][1] * m[1] + kOut[r][2] * m[2], 0.0, 1.0);
  return out;
}

}  // namespace detail

// The lights of one circuit: hemisphere sky colour and intensity, sun colour and intensity.
struct CircuitLight {
  const char* hemiSky;
  double hemiIntensity;
  const char* sun;
  double sunIntensity;
};

// The colour on screen of an unshadowed, upward-facing Lambert surface of sRGB colour `surface`,
// near the camera (no fog). The sun stands at (40, 80, 25) from the player's kart.
inline Rgb litFloorColour(const char* surface, const CircuitLight& light) {
  const double sunUp = 80.0 / std::sqrt(40.0 * 40.0 + 80.0 * 80.0 + 25.0 * 25.0);
  const Rgb albedo = hexColour(surface), sky = hexColour(light.hemiSky), sun = hexColour(light.sun);
  const int a[3] = {albedo.r, albedo.g, albedo.b}, s[3] = {sky.r, sky.g, sky.b}, d[3] = {sun.r, sun.g, sun.b};
  std::array<double, 3> c{};
  for (int i = 0; i < 3; ++i) {
    const double irradiance =
        detail::toLinear(s[i]) * light.hemiIntensity + sunUp * detail::toLinear(d[i]) * light.sunIntensity;
    c[i] = detail::toLinear(a[i]) * irradiance / 3.14159265358979;
  }
  const auto mapped = detail::acesFilmic(c);
  return {detail::toSrgb(mapped[0]), detail::toSrgb(mapped[1]), detail::toSrgb(mapped[2])};
}

}  // namespace e2e
