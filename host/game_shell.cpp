#include "host/game_shell.h"

#include <epoxy/gl.h>

#include <memory>

#include "host/content_table.h"
#include "host/data_folder.h"
#include "host/window_icon.h"
#include "platform/app/app.h"
#include "platform/store/sqlite_store.h"

namespace host {

namespace {

// Until the game draws, each frame shows the window's background colour.
class Shell final : public platform::AppHandler {
 public:
  explicit Shell(const WindowSettings& w) : window_(w) {}
  void onFrame(double) override {
    glClearColor(window_.background[0] / 255.0f, window_.background[1] / 255.0f, window_.background[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void onResize(int, int, int dw, int dh) override { glViewport(0, 0, dw, dh); }

 private:
  const WindowSettings& window_;
};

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
  for (int i = 0; i < 3; ++i) desc.background[i] = config.window.background[i];
  if (auto png = ContentTable::source()(config.window.iconPath)) {
    IconImage icon = decodeWindowIcon(*png, 32);
    desc.iconWidth = icon.width;
    desc.iconHeight = icon.height;
    desc.iconRgba = std::move(icon.rgba);
  }
  std::string error;
  auto app = platform::App::create(desc, clock, error);
  if (!app) return error.empty() ? "cannot open the window" : error;
  Shell shell(config.window);
  app->run(shell);
  return {};
}

}  // namespace host
