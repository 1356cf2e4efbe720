// Everything that runs inside the window, wired together: the world and its renderer, the model
// cache, the race, the screens and HUD on the overlay, and the sound. The host creates one after
// the window is open and forwards the window's events to it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/host_config.h"
#include "platform/app/app.h"
#include "platform/console/command_table.h"

namespace platform {
class KeyValueStore;
}
namespace race {
class Kart;
}

namespace host {

class GameRuntime {
 public:
  GameRuntime(platform::App& app, platform::KeyValueStore& store, const HostConfig& config);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  bool ok() const;
  std::string error() const;

  void key(const std::string& name, bool down, bool repeat);
  void text(const std::string& utf8);
  void pointer(const platform::PointerEvent& e);
  // The mouse wheel scrolls what lies under the pointer (the meta panel).
  void wheel(float dx, float dy);
  // A game controller's control or its plugging in or out.
  void pad(const platform::PadEvent& e);
  void resize(int width, int height, int drawableWidth, int drawableHeight);
  void visibility(bool visible);
  // The window lost the keyboard focus (a race pauses) or got it back.
  void focus(bool focused);
  void frame(double nowMs);
  // The window's fullscreen switch, for the options.
  void setFullscreenSwitch(std::function<bool()> isOn, std::function<void()> toggle);
  // One debug console command; one answer line.
  std::string console(const std::string& line);
  // The debug console's commands, for the window's own to join.
  platform::CommandTable& commands();

 private:
  struct Parts;
  void fitOverlay();
  void addCommands();
  std::string screenSpot(const race::Kart* kart) const;
  void setUiScale(float scale);
  std::unique_ptr<Parts> parts_;
};

}  // namespace host
