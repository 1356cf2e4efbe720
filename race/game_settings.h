// The player's settings: volume, picture, interface, camera, assists, controller and the
// control bindings. Kept as JSON text under `skidlark.settings.v1`, beside the saved record and
// apart from it. Every field is read on its own: a missing, unreadable or out-of-range field
// takes its default and leaves the others as stored. Fields this version does not know (written
// by a newer one), at the top and as actions inside the binding tables, are kept and written
// back unchanged.
#pragma once

#include <array>
#include <map>
#include <string>

#include "race/input_bindings.h"
#include "race/stick_response.h"

namespace race {

inline constexpr const char* kSettingsKey = "skidlark.settings.v1";

// "Auto" follows the adaptive ladder from the top level; the others hold one level for good.
enum class QualityChoice { automatic, high, medium, low };
// Reduced motion: as the system asks, or set by the player either way.
enum class MotionChoice { system, reduced, full };
enum class CameraView { chase, high };

struct GameSettings {
  int masterVolume = 100;   // percent
  int effectsVolume = 100;  // percent
  int musicVolume = 100;    // percent
  QualityChoice quality = QualityChoice::automatic;
  bool vsync = true;
  int frameCap = 0;    // frames per second, 0 for none; one of kFrameCaps
  int hudScale = 100;  // percent, kMinHudScale .. kMaxHudScale
  MotionChoice motion = MotionChoice::system;
  CameraView camera = CameraView::chase;
  bool autoAccelerate = false;
  bool steeringAssist = false;
  int deadzone = 15;      // percent of the stick's travel, 0 .. kMaxDeadzone
  int sensitivity = 100;  // percent, kMinSensitivity .. kMaxSensitivity
  bool rumble = true;
  InputBindings bindings;

  // Fields of a newer version, name to JSON text, written back as they came.
  using Unknown = std::map<std::string, std::string>;
  Unknown unknown;
  // Actions of a newer version inside the keys and the pad tables, by Device.
  std::array<Unknown, 2> unknownActions;

  static constexpr int kFrameCaps[] = {0, 30, 60, 120, 144};
  static constexpr int kMinHudScale = 80, kMaxHudScale = 150;
  static constexpr int kMaxDeadzone = 40;
  static constexpr int kMinSensitivity = 50, kMaxSensitivity = 200;

  // The fixed quality level (2, 1 or 0), or -1 for the adaptive ladder.
  int fixedQuality() const;
  bool reducedMotion(bool systemAsks) const {
    return motion == MotionChoice::system ? systemAsks : motion == MotionChoice::reduced;
  }
  StickTuning stick() const {
    return {static_cast<float>(deadzone) / 100.0f, static_cast<float>(sensitivity) / 100.0f};
  }
  // Every field brought into its range (a screen's stepper past an end, a slider's rounding).
  GameSettings clamped() const;

  // A record from JSON text; anything that is not a JSON object gives the defaults.
  static GameSettings parse(const std::string& text);
  std::string toJson() const;

  bool operator==(const GameSettings&) const = default;
};

// The text of a choice as stored and back; an unknown text gives nullopt.
const char* qualityName(QualityChoice q);
const char* motionName(MotionChoice m);
const char* cameraName(CameraView c);

}  // namespace race
