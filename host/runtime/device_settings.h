// The player's settings where they belong to the window: vertical sync, the frame cap, the
// interface's scale and the calm of its effects under reduced motion; and the controller's
// rumble. (The volumes go to the game's sound hook.)
#pragma once

#include <functional>

#include "race/game_device.h"

namespace platform {
class App;
}

namespace host {

class DeviceSettings final : public race::GameDevice {
 public:
  struct Hooks {
    std::function<void(float)> setUiScale;       // the interface's scale (1 = as designed)
    std::function<void(bool)> setReducedMotion;  // the player's choice, or the system's
  };
  DeviceSettings(platform::App& app, bool systemReducedMotion, Hooks hooks);

  void applySettings(const race::GameSettings& settings) override;
  void rumble(float strength, int milliseconds) override;

 private:
  platform::App& app_;
  bool systemReducedMotion_;
  Hooks hooks_;
  int vsync_ = -1;  // what the window was last told: -1 nothing yet
};

}  // namespace host
