/*
 * Passes the player's settings on to the window and the interface hooks, and rumble requests to
 * the gamepads.
 */
#include "host/runtime/device_settings.h"

#include "platform/app/app.h"
#include "race/game_settings.h"

namespace host {

DeviceSettings::DeviceSettings(platform::App& app, bool systemReducedMotion, Hooks hooks)
    : app_(app), systemReducedMotion_(systemReducedMotion), hooks_(std::move(hooks)) {}

void DeviceSettings::applySettings(const race::GameSettings& s) {
  // The initial -1 equals neither 0 nor 1, so the first call always sets vsync; later calls do so
  // only on a change.
  if (vsync_ != static_cast<int>(s.vsync)) {
    app_.setVsync(s.vsync);
    vsync_ = static_cast<int>(s.vsync);
  }
  app_.setFrameCap(s.frameCap);
  if (hooks_.setUiScale) hooks_.setUiScale(static_cast<float>(s.hudScale) / 100.0f);
  if (hooks_.setReducedMotion) hooks_.setReducedMotion(s.reducedMotion(systemReducedMotion_));
}

void DeviceSettings::rumble(float strength, int milliseconds) { app_.gamepads().rumble(strength, milliseconds); }

}  // namespace host
