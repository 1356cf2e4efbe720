// The player's settings where they belong to the window: vertical sync, the frame cap and the
// interface's scale; and the controller's rumble. (The volumes go to the game's sound hook.)
#pragma once

#include <functional>

#include "race/game_device.h"

namespace platform {
class App;
}

namespace host {

class DeviceSettings final : public race::GameDevice {
 public:
  // `setUiScale` takes the interface's scale (1 = as designed).
  DeviceSettings(platform::App& app, std::function<void(float)> setUiScale);

  void applySettings(const race::GameSettings& settings) override;
  void rumble(float strength, int milliseconds) override;

 private:
  platform::App& app_;
  std::function<void(float)> setUiScale_;
  int vsync_ = -1;  // what the window was last told: -1 nothing yet
};

}  // namespace host
