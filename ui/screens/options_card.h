// The options card as an element tree: a row of tabs (Sound, Picture, Play, Controls) and the
// rows of the tab on show. A number is a stepper ("◀ 80 % ▶" over a bar), a choice a stepper
// through its names, a switch one button; every control is a button carrying `data-opt` (the
// setting) and `data-arg` ("-", "+" or nothing), so the mouse, the focus ring and a pad all
// reach it. The Controls tab lists each action's key and controller button (`data-bind` with
// the device, `data-arg` the action), "Reset to defaults" and, while a binding waits for its key,
// "Press a key…" in its place.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/overlay/build.h"
#include "race/game_settings.h"

namespace ui {

struct OptionsView {
  std::string tab = "sound";  // "sound", "picture", "play" or "controls"
  bool fullscreen = false;
  // The binding waiting for its key or button, if any.
  std::optional<std::pair<race::Device, race::Action>> capturing;
  // What the keyboard prints on a key position, and a controller control's name as the player's
  // controller prints it, in its button's colour.
  std::function<std::string(const std::string&)> keyCap;
  std::function<overlay::TextSpan(const std::string&)> padName;
};

overlay::ElementPtr optionsCard(const race::GameSettings& settings, const OptionsView& view);

// The shown names of the choices.
std::string qualityLabel(race::QualityChoice q);
std::string motionLabel(race::MotionChoice m);
std::string cameraLabel(race::CameraView c);
std::string actionLabel(race::Action a);

}  // namespace ui
