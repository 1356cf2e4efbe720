/*
 * Forwards display settings and rumble to the window, with vertical sync sent only when it
 * changes.
 */
#include "host/device_settings.h"

#include "platform/app/app.h"
#include "race/game_settings.h"

namespace host {

DeviceSettings::DeviceSettings(platform::App& app, std::function<void(float)> setUiScale)
    : app_(app), setUiScale_(std::move(setUiScale)) {}

void DeviceSettings::applySettings(const race::GameSettings& s) {
  if (vsync_ != static_cast<int>(s.vsync)) {
    app_.setVsync(s.vsync);
    vsync_ = static_cast<int>(s.vsync);
  }
  app_.setFrameCap(s.frameCap);
  // hudScale is a percentage, so 125 reaches the callback as 1.25; an empty callback is skipped.
  if (setUiScale_) setUiScale_(static_cast<float>(s.hudScale) / 100.0f);
}

void DeviceSettings::rumble(float strength, int milliseconds) { app_.gamepads().rumble(strength, milliseconds); }

}  // namespace host
