// The window and its event loop: one SDL window with an OpenGL 3.3 core context, a
// display-synchronised frame callback, keys by name, pointer and touch, resize and visibility,
// the coarse-pointer / display-scale / reduced-motion queries, and the task queue whose
// continuations run on this (the interface) thread between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/clock.h"
#include "platform/app/gamepad.h"
#include "platform/app/task_queue.h"

struct SDL_Window;

namespace platform {

struct WindowDesc {
  std::string title = "window";
  int width = 800;  // inner size, logical pixels
  int height = 600;
  int minWidth = 0;
  int minHeight = 0;
  bool resizable = true;
  bool centred = true;
  bool hidden = false;  // tests: create without showing
  std::uint8_t background[3] = {0, 0, 0};
  int iconWidth = 0;  // RGBA icon pixels, row 0 at the top
  int iconHeight = 0;
  std::vector<std::uint8_t> iconRgba;
  int msaaSamples = 4;  // 0 = no antialiasing
  // The window's own depth and stencil buffers; 0 when everything that needs them is drawn
  // into targets of its own (a window-sized depth buffer is megabytes on a software rasterizer).
  int depthBits = 24;
  int stencilBits = 8;
  bool vsync = true;
};

enum class PointerPhase { Down, Up, Move, Cancel, Leave };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Move;
  float x = 0;  // logical pixels from the window's top-left corner
  float y = 0;
  int button = 0;  // 0 primary, 1 middle, 2 secondary
  bool touch = false;
  std::int64_t id = 0;  // finger id for touches, 0 for the mouse
};

// What the game layer receives. Every method has a default so handlers override what they use.
class AppHandler {
 public:
  virtual ~AppHandler() = default;
  // `name` is the key's name: "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Space",
  // "Shift", "Control", "Alt", "Enter", "Escape", "Backspace", "Tab", "Delete", "Home", "End",
  // digits and lower-case letters ("w", "e", "p") named by their position on the keyboard (see
  // keyName), or SDL's name for anything else. A Shift key is reported twice: as "Shift", then
  // by its side as "ShiftLeft" or "ShiftRight".
  virtual void onKey(const std::string& name, bool down, bool repeat) { (void)name, (void)down, (void)repeat; }
  virtual void onText(const std::string& utf8) { (void)utf8; }
  virtual void onPointer(const PointerEvent& e) { (void)e; }
  virtual void onWheel(float dx, float dy) { (void)dx, (void)dy; }
  // Logical size and the drawable (framebuffer) size in device pixels.
  virtual void onResize(int width, int height, int drawableWidth, int drawableHeight) {
    (void)width, (void)height, (void)drawableWidth, (void)drawableHeight;
  }
  virtual void onVisibility(bool visible) { (void)visible; }
  // A game controller was plugged in or out, or one of its controls pressed or released.
  virtual void onPad(const PadEvent& e) { (void)e; }
  // The window gained or lost the keyboard focus.
  virtual void onFocus(bool focused) { (void)focused; }
  // Once per displayed frame, before the buffers are swapped.
  virtual void onFrame(double nowMs) { (void)nowMs; }
};

class App {
 public:
  // Creates the window and the GL context. On failure returns nullptr and sets `error`.
  static std::unique_ptr<App> create(const WindowDesc& desc, const Clock& clock, std::string& error);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs until the window is closed or quit() is called.
  void run(AppHandler& handler);
  void quit() { running_ = false; }

  // Fills the window with the background colour and presents it at once.
  void presentBackground();

  TaskQueue& tasks() { return tasks_; }
  const Clock& clock() const { return clock_; }

  // The window's inner size as the window system reports it, not as last asked for.
  int width() const;  // logical
  int height() const;
  int drawableWidth() const;  // device pixels
  int drawableHeight() const;
  bool visible() const { return visible_; }

  // The primary pointer is coarse (a touch screen without a mouse). Fixed at start-up.
  bool coarsePointer() const { return coarsePointer_; }
  // Device pixels per logical pixel, 1 when the display gives nothing.
  float displayScale() const;
  // The size in device pixels of the display the window is on (0 × 0 when it gives nothing).
  void displayPixels(int& width, int& height) const;

  // Borderless fullscreen on the window's display, and back to the window as it was. A desktop
  // may not carry the request out (no window manager, or one that refuses): `fullscreen` says
  // what was asked, `fullscreenShown` whether the window does cover its display.
  bool setFullscreen(bool on);
  bool fullscreen() const;
  bool fullscreenShown() const;

  // Vertical sync on (adaptive where the driver has it) or off; false when the driver refused.
  bool setVsync(bool on);
  // At most this many frames a second (0: as fast as the display or the machine allows).
  void setFrameCap(int fps) { frameCapMs_ = fps > 0 ? 1000.0 / fps : 0.0; }

  Gamepads& gamepads() { return *pads_; }
  // The user asked the system to reduce animations.
  bool reducedMotion() const { return reducedMotion_; }
  // The number of frames presented so far.
  std::uint64_t framesPresented() const { return frames_; }

  SDL_Window* nativeWindow() const { return window_; }

 private:
  static constexpr double kTaskBudgetMs = 8.0;

  App(const Clock& clock);
  void dispatch(AppHandler& handler, const void* sdlEvent);
  void notifyResize(AppHandler& handler);
  void size(int& width, int& height) const;
  void drawableSize(int& width, int& height) const;

  const Clock& clock_;
  TaskQueue tasks_;
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  std::unique_ptr<Gamepads> pads_;
  std::vector<PadEvent> padEvents_;
  bool running_ = false;
  bool visible_ = true;
  bool coarsePointer_ = false;
  bool reducedMotion_ = false;
  std::uint8_t background_[3] = {0, 0, 0};
  std::uint64_t frames_ = 0;
  double frameCapMs_ = 0.0;
  double lastSwapMs_ = 0.0;
};

// Key name for an SDL keycode, as AppHandler::onKey reports it. Given the key's scancode too,
// the keys that print a character are named by their position, as on a US keyboard ("w" for
// the key left of "e", whatever the layout prints on it), so controls stay where they are on
// every layout.
std::string keyName(int sdlKeycode, int sdlScancode = -1);
// What the player's keyboard layout prints on the key of that position name, upper case ("Z"
// on the "w" key of a French keyboard); other names as they are.
std::string keyCap(const std::string& name);

}  // namespace platform
