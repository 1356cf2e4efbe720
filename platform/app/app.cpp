#include "platform/app/app.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>

#ifdef SKIDLARK_HAVE_X11
#include <X11/Xlib.h>
#endif

#include "platform/app/system_queries.h"

namespace platform {

namespace {

// On X11 the server itself fills a newly mapped window with its background pixel, before any
// frame of ours arrives: make that pixel the window's colour. (On Windows the window is shown
// only after its first frame is in place, which the caller already does.)
void setNativeBackground(SDL_Window* window, const std::uint8_t rgb[3]) {
#ifdef SKIDLARK_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attrs) || attrs.depth < 24) return;
  const unsigned long pixel =
      (static_cast<unsigned long>(rgb[0]) << 16) | (static_cast<unsigned long>(rgb[1]) << 8) | rgb[2];
  XSetWindowBackground(display, info.info.x11.window, pixel);
  XFlush(display);
#else
  (void)window;
  (void)rgb;
#endif
}

// The window's inner size as the window system has it, where SDL can hand us the window (X11).
// SDL's own figures are what it asked for: after a fullscreen request that the desktop did not
// carry out (no window manager, or one that will not), SDL reports the display's size while the
// window keeps its own. Elsewhere SDL's figures are the window's.
bool systemWindowSize(SDL_Window* window, int& width, int& height) {
#ifdef SKIDLARK_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attrs)) return false;
  if (attrs.width <= 0 || attrs.height <= 0) return false;
  width = attrs.width;
  height = attrs.height;
  return true;
#else
  (void)window, (void)width, (void)height;
  return false;
#endif
}

// SDL falls back to drivers that show nothing (EGL's headless "offscreen", "dummy") when no
// display can be opened. A player would then get a program that runs with no window anywhere,
// so such a driver counts as no display unless it was asked for by name.
bool isHeadlessDriver(const char* driver) {
  return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool driverRequested(const char* driver) {
  const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!wanted) wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (!wanted || !driver) return false;
  // The request may name several drivers, separated by commas.
  const std::string list(wanted);
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

App::App(const Clock& clock) : clock_(clock), tasks_(clock) {}

std::unique_ptr<App> App::create(const WindowDesc& desc, const Clock& clock, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
#ifdef _WIN32
  // Per-monitor DPI aware, as the manifest declares: the window's size and the pointer are in
  // logical units (1100 x 800 is that many at 100 % and half as many again at 150 %), and the
  // drawable is in the display's pixels, so text is drawn at the display's scale.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
#endif
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver(); isHeadlessDriver(driver) && !driverRequested(driver)) {
    error = std::string("no display could be opened (only the headless \"") + driver + "\" video driver is available)";
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<App> app(new App(clock));
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, desc.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, desc.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
  if (desc.msaaSamples > 0) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, desc.msaaSamples);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Created hidden and shown only once the background colour is in the buffer, so the window
  // never flashes black or white before the first frame.
  flags |= SDL_WINDOW_HIDDEN;
  const int pos = desc.centred ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
  app->window_ = SDL_CreateWindow(desc.title.c_str(), pos, pos, desc.width, desc.height, flags);
  if (!app->window_ && desc.msaaSamples > 0) {
    // No multisampled visual: fall back to a plain one rather than fail.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    app->window_ = SDL_CreateWindow(desc.title.c_str(), pos, pos, desc.width, desc.height, flags);
  }
  if (!app->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  if (desc.minWidth > 0 || desc.minHeight > 0) SDL_SetWindowMinimumSize(app->window_, desc.minWidth, desc.minHeight);
  app->gl_ = SDL_GL_CreateContext(app->window_);
  if (!app->gl_) {
    // The driver's own words mean little to a player: say what the computer lacks first.
    error = std::string("the graphics driver offers no OpenGL 3.3 (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_MakeCurrent(app->window_, static_cast<SDL_GLContext>(app->gl_));
  if (desc.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!desc.vsync) SDL_GL_SetSwapInterval(0);
  if (desc.iconWidth > 0 && desc.iconRgba.size() == static_cast<std::size_t>(desc.iconWidth) *
                                                        static_cast<std::size_t>(desc.iconHeight) * 4) {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(desc.iconRgba.data()), desc.iconWidth,
                                           desc.iconHeight, 32, desc.iconWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      SDL_SetWindowIcon(app->window_, icon);
      SDL_FreeSurface(icon);
    }
  }
  for (int i = 0; i < 3; ++i) app->background_[i] = desc.background[i];
  setNativeBackground(app->window_, app->background_);
  app->presentBackground();
  if (!desc.hidden) {
    SDL_ShowWindow(app->window_);
    SDL_PumpEvents();
    app->presentBackground();
  }
  app->pads_ = std::make_unique<Gamepads>();
  app->coarsePointer_ = systemCoarsePointer();
  app->reducedMotion_ = systemReducedMotion();
  return app;
}

App::~App() {
  pads_.reset();
  if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void App::presentBackground() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glViewport(0, 0, drawableWidth(), drawableHeight());
  glClearColor(background_[0] / 255.0f, background_[1] / 255.0f, background_[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);
}

void App::size(int& width, int& height) const {
  width = height = 0;
  if (!systemWindowSize(window_, width, height)) SDL_GetWindowSize(window_, &width, &height);
}

// Where the window system gives the size, it is in the drawable's pixels too (X11 scales nothing).
void App::drawableSize(int& width, int& height) const {
  width = height = 0;
  if (!systemWindowSize(window_, width, height)) SDL_GL_GetDrawableSize(window_, &width, &height);
}

int App::width() const {
  int w = 0, h = 0;
  size(w, h);
  return w;
}

int App::height() const {
  int w = 0, h = 0;
  size(w, h);
  return h;
}

int App::drawableWidth() const {
  int w = 0, h = 0;
  drawableSize(w, h);
  return w;
}

int App::drawableHeight() const {
  int w = 0, h = 0;
  drawableSize(w, h);
  return h;
}

// Device pixels per logical pixel: on a high-density display SDL gives a drawable larger than
// the window (macOS, Wayland, and Windows with the DPI scaling asked for above).
float App::displayScale() const {
  const int w = width();
  const float scale = w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
  return scale > 0.0f ? scale : 1.0f;
}

void App::displayPixels(int& width, int& height) const {
  width = height = 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
}

bool App::setVsync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

bool App::setFullscreen(bool on) {
  return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool App::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool App::fullscreenShown() const {
  SDL_Rect bounds;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (!fullscreen() || display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return false;
  int w = 0, h = 0;
  size(w, h);
  return w == bounds.w && h == bounds.h;
}

void App::notifyResize(AppHandler& handler) { handler.onResize(width(), height(), drawableWidth(), drawableHeight()); }

void App::dispatch(AppHandler& handler, const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  switch (e.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: notifyResize(handler); break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          if (visible_) {
            visible_ = false;
            handler.onVisibility(false);
          }
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED:
          if (!visible_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) {
            visible_ = true;
            handler.onVisibility(true);
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: handler.onFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: handler.onFocus(false); break;
        case SDL_WINDOWEVENT_LEAVE: {
          PointerEvent p;
          p.phase = PointerPhase::Leave;
          handler.onPointer(p);
          break;
        }
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handler.onKey(keyName(e.key.keysym.sym, e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0);
      // Two players on one keyboard drift with a Shift key each.
      if (e.key.keysym.sym == SDLK_LSHIFT || e.key.keysym.sym == SDLK_RSHIFT)
        handler.onKey(e.key.keysym.sym == SDLK_LSHIFT ? "ShiftLeft" : "ShiftRight", e.type == SDL_KEYDOWN,
                      e.key.repeat != 0);
      break;
    case SDL_TEXTINPUT: handler.onText(e.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      PointerEvent p;
      p.phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
      p.x = static_cast<float>(e.button.x);
      p.y = static_cast<float>(e.button.y);
      p.button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_MIDDLE ? 1 : 2;
      handler.onPointer(p);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      PointerEvent p;
      p.phase = PointerPhase::Move;
      p.x = static_cast<float>(e.motion.x);
      p.y = static_cast<float>(e.motion.y);
      handler.onPointer(p);
      break;
    }
    case SDL_MOUSEWHEEL: handler.onWheel(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      PointerEvent p;
      p.phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                : e.type == SDL_FINGERUP ? PointerPhase::Up
                                         : PointerPhase::Move;
      p.touch = true;
      p.id = static_cast<std::int64_t>(e.tfinger.fingerId);
      p.x = e.tfinger.x * static_cast<float>(width());
      p.y = e.tfinger.y * static_cast<float>(height());
      handler.onPointer(p);
      break;
    }
    default:
      if (pads_ && pads_->translate(e, padEvents_)) {
        for (const PadEvent& p : padEvents_) handler.onPad(p);
        padEvents_.clear();
      }
      break;
  }
}

void App::run(AppHandler& handler) {
  running_ = true;
  notifyResize(handler);
  SDL_StartTextInput();
  SDL_Event e;
  while (running_) {
    if (!visible_) {
      // Hidden or minimised: no frames; sleep until something happens or a timer is due.
      const double wait = tasks_.msUntilNextTimer();
      if (SDL_WaitEventTimeout(&e, wait < 0 ? 100 : static_cast<int>(wait) + 1)) dispatch(handler, &e);
    }
    while (running_ && SDL_PollEvent(&e)) dispatch(handler, &e);
    if (!running_) break;
    // Continuations often queue the next step of a chain (a model copy, then placing it, then
    // the next model): run rounds until the queue is empty or the frame's budget is spent, so a
    // chain does not advance only one step per displayed frame.
    const double budgetEnd = clock_.monotonicMs() + kTaskBudgetMs;
    while (tasks_.runPending() > 0 && clock_.monotonicMs() < budgetEnd) {
    }
    if (!visible_) continue;
    handler.onFrame(clock_.monotonicMs());
    if (frameCapMs_ > 0.0) {
      // The frame cap: wait out what is left of this frame's share of the second.
      const double wait = lastSwapMs_ + frameCapMs_ - clock_.monotonicMs();
      if (wait > 0.0) SDL_Delay(static_cast<Uint32>(std::min(wait, frameCapMs_)));
    }
    SDL_GL_SwapWindow(window_);
    lastSwapMs_ = clock_.monotonicMs();
    ++frames_;
  }
}

}  // namespace platform
