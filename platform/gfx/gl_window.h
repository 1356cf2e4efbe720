// A window with an OpenGL 3.3 core context, for the model viewer, the renderer's tests and the
// frame benchmarks. The game's own window comes from the app layer; this one only exists so the
// renderer can be exercised without it. A hidden window still has a working context, so tests
// draw offscreen with `Renderer::renderToImage`.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace gfx {

class GlWindow {
 public:
  struct Options {
    int width = 64;
    int height = 64;
    bool visible = false;
    bool resizable = false;
    std::string title;  // none for a window nobody sees
  };

  // Opens the window and makes its context current; nullptr (and `error`) when it cannot.
  static std::unique_ptr<GlWindow> open(const Options& options, std::string* error = nullptr);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  void makeCurrent();
  void swap();
  SDL_Window* window() const { return window_; }
  void size(int& width, int& height) const;          // in window units
  void drawableSize(int& width, int& height) const;  // in pixels

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace gfx
