// Looks at and pokes the game's window on the X server: geometry, size hints, pixels, input,
// closing it the way a window manager's close button does.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace e2e {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class X11Probe {
 public:
  X11Probe();  // connects to $DISPLAY
  ~X11Probe();
  bool connected() const { return display_ != nullptr; }

  // Waits for a mapped top-level window with this exact title; 0 on timeout.
  unsigned long waitForWindow(const std::string& title, std::chrono::milliseconds timeout);
  Geometry geometry(unsigned long window);
  std::optional<std::pair<int, int>> minimumSize(unsigned long window);
  std::string title(unsigned long window);
  // The window's class (WM_CLASS's second string), which desktops match a launcher entry by.
  std::string windowClass(unsigned long window);
  // Colour of a pixel inside the window, (x, y) from its top-left corner.
  Rgb pixel(unsigned long window, int x, int y);
  // Saves the window's content as a PPM image (for looking at after a failure).
  bool savePpm(unsigned long window, const std::string& path);

  void moveMouse(unsigned long window, int x, int y);
  void click(unsigned long window, int x, int y);
  // Turns the mouse wheel over (x, y): positive notches scroll down, negative up.
  void wheel(unsigned long window, int x, int y, int notches);
  void key(const std::string& keysym, bool down);
  void tapKey(const std::string& keysym);
  // Gives the keyboard focus to the window, or with 0 to a small window of the probe's own, as
  // when the player switches to another program.
  void focus(unsigned long window);
  // Asks the window to close (WM_DELETE_WINDOW), as the title bar's close button does.
  void requestClose(unsigned long window);
  void sync();

 private:
  void* display_ = nullptr;
  unsigned long other_ = 0;
};

}  // namespace e2e
