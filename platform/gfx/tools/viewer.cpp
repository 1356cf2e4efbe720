// skidlark_viewer: opens a window on one binary glTF model, loaded through the model cache the
// way the game loads its models, lit like the daytime circuits. For checking new content.
//
//   skidlark_viewer MODEL.glb [--screenshot OUT.png] [--size WxH] [--yaw DEG] [--pitch DEG]
//
// The model's folder stands in for the game's "models/" folder, so textures named by relative
// path (Textures/colormap.png) are found next to it. In the window: drag to turn, mouse wheel to
// zoom, Space to stop or start the orbit, S to save a screenshot, Esc to quit. With
// --screenshot the window stays hidden: the model is drawn once, saved as PNG, and the program
// exits (status 1 when the model does not load).
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/gfx/gl_window.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/tools/viewer_scene.h"
#include "platform/gltf/load_worker.h"
#include "platform/gltf/model_cache.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  fs::path model;
  std::string screenshot;
  int width = 1100, height = 800;
  float yaw = 35.0f, pitch = 22.0f;
};

bool parseArguments(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--screenshot" && hasValue) {
      o.screenshot = argv[++i];
    } else if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16) return false;
    } else if (a == "--yaw" && hasValue) {
      o.yaw = std::strtof(argv[++i], nullptr);
    } else if (a == "--pitch" && hasValue) {
      o.pitch = std::strtof(argv[++i], nullptr);
    } else if (!a.empty() && a[0] != '-' && o.model.empty()) {
      o.model = a;
    } else {
      return false;
    }
  }
  return !o.model.empty();
}

// "models/<rest>" is read from the model's own folder; nothing else exists.
platform::ContentSource folderContent(const fs::path& folder) {
  return [folder](std::string_view path) -> std::optional<platform::Bytes> {
    constexpr std::string_view prefix = "models/";
    if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::ifstream in(folder / fs::path(std::string(path.substr(prefix.size()))), std::ios::binary);
    if (!in) return std::nullopt;
    return platform::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseArguments(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: skidlark_viewer MODEL.glb [--screenshot OUT.png] [--size WxH] [--yaw DEG] [--pitch DEG]\n");
    return 2;
  }
  const bool interactive = options.screenshot.empty();
  std::string error;
  auto window = gfx::GlWindow::open(
      {options.width, options.height, interactive, true, "skidlark viewer - " + options.model.filename().string()},
      &error);
  if (!window) {
    std::fprintf(stderr, "skidlark_viewer: %s\n", error.c_str());
    return 1;
  }

  platform::SystemClock clock;
  platform::TaskQueue queue(clock);
  gltf::LoadWorker worker;
  gltf::ModelCache cache(folderContent(fs::absolute(options.model).parent_path()), queue, worker.runner());
  const std::string name = options.model.stem().string();
  viewer::ViewerScene stage;
  bool loaded = false, failed = false;
  cache.copy(name, [&](const gfx::NodePtr& model) {
    if (!model) {
      failed = true;
      std::fprintf(stderr, "skidlark_viewer: %s: %s\n", name.c_str(), cache.error(name).c_str());
      return;
    }
    if (!cache.warnings(name).empty()) std::fprintf(stderr, "%s", cache.warnings(name).c_str());
    stage.show(model);
    loaded = true;
  });

  gfx::Renderer renderer;
  float yaw = options.yaw, pitch = options.pitch, zoom = 1.0f;
  bool spinning = interactive, running = true;
  int shots = 0;
  double last = clock.monotonicMs();
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) running = false;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_SPACE) spinning = !spinning;
      if (e.type == SDL_MOUSEWHEEL) zoom = std::clamp(zoom * (e.wheel.y > 0 ? 0.9f : 1.1f), 0.1f, 20.0f);
      if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_LMASK)) {
        yaw -= static_cast<float>(e.motion.xrel) * 0.4f;
        pitch = std::clamp(pitch + static_cast<float>(e.motion.yrel) * 0.4f, -5.0f, 89.0f);
      }
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_s) {
        int w = 0, h = 0;
        window->drawableSize(w, h);
        const std::string path = "viewer-" + std::to_string(++shots) + ".png";
        stage.orbit(yaw, pitch, zoom, static_cast<float>(w) / static_cast<float>(h));
        if (gfx::savePng(renderer.renderToImage(stage.scene, stage.camera, w, h), path))
          std::printf("saved %s\n", path.c_str());
      }
    }
    queue.runPending();
    if (!interactive && (loaded || failed)) break;
    if (failed && interactive) {
      SDL_SetWindowTitle(window->window(), ("skidlark viewer - cannot load " + name).c_str());
      failed = false;
    }

    const double now = clock.monotonicMs();
    if (spinning) yaw += static_cast<float>(now - last) * 0.02f;
    last = now;
    int w = 0, h = 0, dw = 0, dh = 0;
    window->size(w, h);
    window->drawableSize(dw, dh);
    stage.orbit(yaw, pitch, zoom, static_cast<float>(w) / static_cast<float>(std::max(h, 1)));
    renderer.setSize(w, h);
    renderer.setDrawableSize(dw, dh);
    renderer.setPixelRatio(static_cast<float>(dw) / static_cast<float>(std::max(w, 1)));
    if (interactive) {
      renderer.render(stage.scene, stage.camera);
      window->swap();
    } else {
      SDL_Delay(1);
    }
  }

  if (!interactive) {
    if (!loaded) return 1;
    stage.orbit(yaw, pitch, zoom, static_cast<float>(options.width) / static_cast<float>(options.height));
    if (!gfx::savePng(renderer.renderToImage(stage.scene, stage.camera, options.width, options.height),
                      options.screenshot)) {
      std::fprintf(stderr, "skidlark_viewer: cannot write %s\n", options.screenshot.c_str());
      return 1;
    }
    std::printf("saved %s (%s)\n", options.screenshot.c_str(), renderer.rendererName().c_str());
  }
  return 0;
}
