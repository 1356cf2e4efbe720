/*
 * Acts as the player and the onlooker at the X server: it finds a window by its title, reads its
 * place, hints and pixels, and sends it pointer, button and key events through the XTest
 * extension. The methods share one connection, opened by the constructor and closed by the
 * destructor, and need it to be open. Callers get a window id from the title search and pass it to
 * the other calls. Input calls end with a sync, so the server has handled the events on return,
 * though the program receiving them may not have.
 */
#include "support/x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace e2e {

namespace {

Display* dpy(void* d) { return static_cast<Display*>(d); }

// The window's WM_NAME as text, whichever 8-bit encoding it was set in (Latin-1 STRING, or
// UTF8_STRING as SDL's message box sets it; for the titles tests look for, the bytes are the same).
std::optional<std::string> windowName(Display* d, Window w) {
  XTextProperty prop{};
  if (!XGetWMName(d, w, &prop) || !prop.value) return std::nullopt;
  std::optional<std::string> name;
  // The item count is a byte count just for format 8; in other formats the name stays empty.
  if (prop.format == 8) name = std::string(reinterpret_cast<const char*>(prop.value), prop.nitems);
  XFree(prop.value);
  return name;
}

// Depth-first search for an exact title. A match that isn't viewable doesn't end it: its children
// and the remaining windows are still tried. 0 means none was found.
Window findByTitle(Display* d, Window w, const std::string& title) {
  if (const auto name = windowName(d, w); name && *name == title) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
  }
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && !found; ++i) found = findByTitle(d, kids[i], title);
  if (kids) XFree(kids);
  return found;
}

// Windows of other programs (or of a game that is closing) may go away while the probe walks the
// tree or reads them; the call then just fails. Xlib's default handler would end the whole test
// program instead, leaving its game running.
XErrorHandler xlibHandler = nullptr;

// Returning lets the failed Xlib call report its failure to its caller. BadMatch also arises when
// an image is asked for outside a window, or focus for a window that isn't viewable yet.
int ignoreVanishedWindows(Display* d, XErrorEvent* e) {
  if (e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code == BadMatch) return 0;
  return xlibHandler ? xlibHandler(d, e) : 0;
}

}  // namespace

X11Probe::X11Probe() {
  XErrorHandler previous = XSetErrorHandler(ignoreVanishedWindows);
  // A second probe gets this same handler back as the previous one; storing it would make the
  // handler call itself without end on other errors.
  if (previous != ignoreVanishedWindows) xlibHandler = previous;
  display_ = XOpenDisplay(nullptr);
}

X11Probe::~X11Probe() {
  if (display_) XCloseDisplay(dpy(display_));
}

unsigned long X11Probe::waitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (Window w = findByTitle(dpy(display_), DefaultRootWindow(dpy(display_)), title)) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

Geometry X11Probe::geometry(unsigned long w) {
  Display* d = dpy(display_);
  XWindowAttributes a;
  XGetWindowAttributes(d, w, &a);
  int x = 0, y = 0;
  Window child;
  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the window's own corner is translated to root coordinates.
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

std::optional<std::pair<int, int>> X11Probe::minimumSize(unsigned long w) {
  XSizeHints hints;
  long supplied = 0;
  if (!XGetWMNormalHints(dpy(display_), w, &hints, &supplied) || !(hints.flags & PMinSize)) return std::nullopt;
  return std::make_pair(hints.min_width, hints.min_height);
}

std::string X11Probe::title(unsigned long w) { return windowName(dpy(display_), w).value_or(""); }

std::string X11Probe::windowClass(unsigned long w) {
  XClassHint hint{};
  std::string out;
  if (XGetClassHint(dpy(display_), w, &hint)) {
    if (hint.res_class) out = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return out;
}

Rgb X11Probe::pixel(unsigned long w, int x, int y) {
  XImage* img = XGetImage(dpy(display_), w, x, y, 1, 1, AllPlanes, ZPixmap);
  // -1 lies outside the 0 to 255 range, so a failed read can't pass for black.
  if (!img) return {-1, -1, -1};
  const unsigned long p = XGetPixel(img, 0, 0);
  // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0x4a4d55 gives 74, 77,
  // 85.
  Rgb c{static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
  XDestroyImage(img);
  return c;
}

bool X11Probe::savePpm(unsigned long w, const std::string& path) {
  const Geometry g = geometry(w);
  XImage* img = XGetImage(dpy(display_), w, 0, 0, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height),
                          AllPlanes, ZPixmap);
  if (!img) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    XDestroyImage(img);
    return false;
  }
  std::fprintf(f, "P6\n%d %d\n255\n", g.width, g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
      std::fwrite(rgb, 1, 3, f);
    }
  std::fclose(f);
  XDestroyImage(img);
  return true;
}

void X11Probe::moveMouse(unsigned long w, int x, int y) {
  const Geometry g = geometry(w);
  // XTest moves in root coordinates: with the window's corner at (100, 50), a point (550, 400)
  // becomes (650, 450).
  XTestFakeMotionEvent(dpy(display_), -1, g.x + x, g.y + y, CurrentTime);
  sync();
}

// The pauses keep hover, press and release apart, so a program sampling input at 60 frames a
// second can see each.
void X11Probe::click(unsigned long w, int x, int y) {
  moveMouse(w, x, y);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  XTestFakeButtonEvent(dpy(display_), 1, True, CurrentTime);
  sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  XTestFakeButtonEvent(dpy(display_), 1, False, CurrentTime);
  sync();
}

// A notch is one press and release of a wheel button: -3 gives three of button 4, and 0 just moves
// the pointer.
void X11Probe::wheel(unsigned long w, int x, int y, int notches) {
  moveMouse(w, x, y);
  const unsigned button = notches > 0 ? 5 : 4;  // X's wheel down and up
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(dpy(display_), button, True, CurrentTime);
    XTestFakeButtonEvent(dpy(display_), button, False, CurrentTime);
    sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

// The key goes down without modifiers and stays down until a call with `down` false.
void X11Probe::key(const std::string& keysym, bool down) {
  const KeySym sym = XStringToKeysym(keysym.c_str());
  const KeyCode code = XKeysymToKeycode(dpy(display_), sym);
  XTestFakeKeyEvent(dpy(display_), code, down ? True : False, CurrentTime);
  sync();
}

void X11Probe::tapKey(const std::string& keysym) {
  key(keysym, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  key(keysym, false);
}

void X11Probe::focus(unsigned long w) {
  Display* d = dpy(display_);
  // This window is made once and kept for later calls; the server destroys it when the connection
  // closes.
  if (!w) {
    // Another program's window, in a corner away from the game's, as the player switching to it.
    if (!other_) {
      other_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
      XMapRaised(d, other_);
      XSync(d, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    w = other_;
  }
  // A window only takes the focus once it is mapped: ask until it has it.
  for (int i = 0; i < 50; ++i) {
    // Before the window is viewable this fails with BadMatch, which the error handler swallows, so
    // the loop can try again for about a second (50 times 20 ms).
    XSetInputFocus(d, static_cast<Window>(w), RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    Window now = 0;
    int revert = 0;
    XGetInputFocus(d, &now, &revert);
    if (now == static_cast<Window>(w)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void X11Probe::requestClose(unsigned long w) {
  Display* d = dpy(display_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window, which then
  // decides itself how to close.
  XSendEvent(d, w, False, NoEventMask, &e);
  sync();
}

void X11Probe::sync() { XSync(dpy(display_), False); }

}  // namespace e2e
