#include "host/runtime/game_shell.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "host/console_pump.h"
#include "host/content_table.h"
#include "host/data_folder.h"
#include "host/runtime/game_runtime.h"
#include "host/runtime/window_commands.h"
#include "host/runtime/window_icon.h"
#include "host/runtime/window_mode.h"
#include "platform/app/app.h"
#include "platform/app/system_queries.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "race/debug_handle.h"

namespace host {

namespace {

// Routes the window's events to the running game and draws each frame.
class Shell final : public platform::AppHandler {
 public:
  Shell(GameRuntime& runtime, WindowMode& mode) : runtime_(runtime), mode_(mode) {}
  void onKey(const std::string& name, bool down, bool repeat) override {
    if (!mode_.key(name, down, repeat)) runtime_.key(name, down, repeat);
  }
  void onPad(const platform::PadEvent& e) override { runtime_.pad(e); }
  void onText(const std::string& utf8) override { runtime_.text(utf8); }
  void onWheel(float dx, float dy) override { runtime_.wheel(dx, dy); }
  void onPointer(const platform::PointerEvent& e) override { runtime_.pointer(e); }
  void onResize(int w, int h, int dw, int dh) override { runtime_.resize(w, h, dw, dh); }
  void onVisibility(bool visible) override { runtime_.visibility(visible); }
  void onFocus(bool focused) override { runtime_.focus(focused); }
  void onFrame(double nowMs) override { runtime_.frame(nowMs); }

 private:
  GameRuntime& runtime_;
  WindowMode& mode_;
};

std::unique_ptr<platform::KeyValueStore> openStore() {
  if (auto folder = dataFolder()) return std::make_unique<platform::SqliteStore>(*folder / kStoreFileName);
  // No data folder at all: the game still runs, keeping its records for this run only.
  return std::make_unique<platform::MemoryStore>();
}

}  // namespace

std::string runGame(const HostConfig& config) {
#ifdef _WIN32
  // Text everywhere goes through fontconfig and the game's own fonts, as on Linux: Pango's default
  // on Windows would be the system's font list, which knows nothing of them.
  if (!std::getenv("PANGOCAIRO_BACKEND")) _putenv_s("PANGOCAIRO_BACKEND", "fc");
#endif
  platform::startSystemQueries();  // answered while the window opens
  platform::SystemClock clock;
  platform::WindowDesc desc;
  desc.title = std::string(config.window.title);
  desc.width = config.window.width;
  desc.height = config.window.height;
  desc.minWidth = config.window.minWidth;
  desc.minHeight = config.window.minHeight;
  desc.resizable = config.window.resizable;
  desc.centred = config.window.centred;
  desc.msaaSamples = 0;  // the renderer antialiases its own offscreen target
  // The 3D view has its own depth buffer; what is drawn onto the window (the finished frame,
  // the seasonal effect, the interface) tests no depth and uses no stencil.
  desc.depthBits = 0;
  desc.stencilBits = 0;
  for (int i = 0; i < 3; ++i) desc.background[i] = config.window.background[i];
#ifdef _WIN32
  // Windows: the icon group the executable carries, as Explorer and the taskbar show it.
  if (gfx::Image icon = executableWindowIcon(); !icon.rgba.empty()) {
#else
  if (auto png = ContentTable::source()(config.window.iconPath)) {
    gfx::Image icon = decodeWindowIcon(*png, 32);
#endif
    desc.iconWidth = icon.width;
    desc.iconHeight = icon.height;
    desc.iconRgba = std::move(icon.rgba);
  }
  std::string error;
  auto app = platform::App::create(desc, clock, error);
  if (!app) return error.empty() ? "cannot open the window" : error;

  auto store = openStore();
  WindowMode mode(*app, *store);
  mode.restore();
  GameRuntime runtime(*app, *store, config);
  if (!runtime.ok()) return runtime.error();
  runtime.setFullscreenSwitch([&mode] { return mode.fullscreen(); }, [&mode] { mode.toggle(); });
  platform::VirtualPad testPad;
  if (race::debugEnabled(store.get())) {
    addWindowCommands(mode, testPad, runtime.commands());
    startConsolePump(
        app->tasks(), [&runtime](const std::string& line) { return runtime.console(line); }, std::cin, std::cout);
  }
  Shell shell(runtime, mode);
  app->run(shell);
  return {};
}

}  // namespace host
