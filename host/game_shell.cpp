/*
 * Runs one session of the game, from opening the window to the end of its event loop. runGame
 * creates the window first, then opens the store and builds the runtime on both; Shell then passes
 * events and frames to that runtime until app->run returns. A failure before the loop comes back
 * as text, and an empty string means the loop ran and ended.
 */
#include "host/game_shell.h"

#include <epoxy/gl.h>

#include <iostream>
#include <memory>

#include "host/console_pump.h"
#include "host/content_table.h"
#include "host/data_folder.h"
#include "host/game_runtime.h"
#include "host/window_icon.h"
#include "platform/app/app.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace host {

namespace {

// Routes the window's events to the running game and draws each frame.
class Shell final : public platform::AppHandler {
 public:
  explicit Shell(GameRuntime& runtime) : runtime_(runtime) {}
  void onKey(const std::string& name, bool down, bool repeat) override { runtime_.key(name, down, repeat); }
  void onText(const std::string& utf8) override { runtime_.text(utf8); }
  void onWheel(float dx, float dy) override { runtime_.wheel(dx, dy); }
  void onPointer(const platform::PointerEvent& e) override { runtime_.pointer(e); }
  void onResize(int w, int h, int dw, int dh) override { runtime_.resize(w, h, dw, dh); }
  void onVisibility(bool visible) override { runtime_.visibility(visible); }
  void onFrame(double nowMs) override { runtime_.frame(nowMs); }

 private:
  GameRuntime& runtime_;
};

std::unique_ptr<platform::KeyValueStore> openStore() {
  if (auto folder = dataFolder()) return std::make_unique<platform::SqliteStore>(*folder / kStoreFileName);
  // No data folder at all: the game still runs, keeping its records for this run only.
  return std::make_unique<platform::MemoryStore>();
}

bool debugEnabled(platform::KeyValueStore& store) {
  try {
    // Only the exact value "1" turns debug mode on.
    return store.get("skidlark.debug") == "1";
  } catch (const platform::StoreError&) {
    return false;  // an unreadable store leaves debug mode off
  }
}

}  // namespace

std::string runGame(const HostConfig& config) {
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
  for (int i = 0; i < 3; ++i) desc.background[i] = config.window.background[i];
  // A missing icon entry leaves the icon fields of desc as they were, and start-up goes on.
  if (auto png = ContentTable::source()(config.window.iconPath)) {
    gfx::Image icon = decodeWindowIcon(*png, 32);
    desc.iconWidth = icon.width;
    desc.iconHeight = icon.height;
    desc.iconRgba = std::move(icon.rgba);
  }
  std::string error;
  auto app = platform::App::create(desc, clock, error);
  // An empty result stands for success, so a failure that left error empty still needs some text.
  if (!app) return error.empty() ? "cannot open the window" : error;

  auto store = openStore();
  // Declared after clock, app and store, so it is destroyed before them on every return path.
  GameRuntime runtime(*app, *store, config);
  if (!runtime.ok()) return runtime.error();
  // The pump's reader thread only queues lines on app->tasks(); runtime.console is called from the
  // queued task, not from the reader thread.
  if (debugEnabled(*store))
    startConsolePump(app->tasks(), [&runtime](const std::string& line) { return runtime.console(line); }, std::cin,
                     std::cout);
  Shell shell(runtime);
  app->run(shell);
  return {};
}

}  // namespace host
