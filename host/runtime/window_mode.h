// Fullscreen or windowed: F11 or Alt+Enter toggles borderless fullscreen on the window's
// display, and the choice is kept in the store under `skidlark.window` so the next start opens
// the same way. The layout follows the new size through the ordinary resize path.
//
// The desktop carries a fullscreen request out, or not: with no window manager, or one that
// refuses, the window keeps its size. A request is remembered only once the window covers its
// display; one that is still not carried out after a few seconds is taken back (the window is
// as it was, F11 tries again), and a stored choice that the desktop refuses at start is dropped.
#pragma once

#include <memory>
#include <string>

namespace platform {
class App;
class KeyValueStore;
class StoreWorker;
}  // namespace platform

namespace host {

inline constexpr const char* kWindowKey = "skidlark.window";

class WindowMode {
 public:
  WindowMode(platform::App& app, platform::KeyValueStore& store);
  ~WindowMode();
  WindowMode(const WindowMode&) = delete;
  WindowMode& operator=(const WindowMode&) = delete;

  // Applies the stored choice (windowed when nothing or nothing readable is stored).
  void restore();
  // A key pressed or released; true when it was the toggle (the game must not see it).
  bool key(const std::string& name, bool down, bool repeat);
  void toggle();
  bool fullscreen() const;

  // The stored text for a choice, and the choice in a stored text.
  static std::string encode(bool fullscreen);
  static bool decode(const std::string& text);

  // How often and how many times a fullscreen request is looked at before it is taken back.
  static constexpr int kGrantPollMs = 100;
  static constexpr int kGrantPolls = 40;

 private:
  void askFullscreen(bool forgetIfRefused);
  void awaitGrant(int request, int polls, bool forgetIfRefused);
  void remember(bool fullscreen);

  platform::App& app_;
  platform::KeyValueStore& store_;
  std::unique_ptr<platform::StoreWorker> writer_;
  bool alt_ = false;
  int request_ = 0;  // the latest request; an older one still waiting gives up
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace host
