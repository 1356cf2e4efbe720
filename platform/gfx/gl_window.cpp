/*
 * Creates an SDL window and its OpenGL context and ties both, with SDL's video subsystem, to one
 * object's lifetime. open fills the object step by step, so the destructor copes with a half-built
 * one by checking each handle.
 */
#include "platform/gfx/gl_window.h"

#include <SDL.h>

namespace gfx {

std::unique_ptr<GlWindow> GlWindow::open(const Options& options, std::string* error) {
  auto fail = [error](const char* what) -> std::unique_ptr<GlWindow> {
    // The message is read before the unfinished window is destroyed, since cleanup calls could
    // change SDL's last error.
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video");
  // SDL reads these attributes when the window and context are created, so they come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own buffers
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  std::unique_ptr<GlWindow> w(new GlWindow());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) return fail("window");  // the destructor balances the video start
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail("OpenGL 3.3 context");
  SDL_GL_MakeCurrent(w->window_, w->context_);
  return w;
}

GlWindow::~GlWindow() {
  // The context goes before the window it was made for.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

// On a high-density display this can exceed size: 800 units may be 1600 pixels.
void GlWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

}  // namespace gfx
