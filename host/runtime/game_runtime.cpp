#include "host/runtime/game_runtime.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <sstream>

#include "content/font_names.h"
#include "content/kart_paint.h"
#include "content/model_names.h"
#include "content/text_glyphs.h"
#include "host/app_identity.h"
#include "host/content_table.h"
#include "host/ghost_exchange.h"
#include "host/open_address.h"
#include "host/runtime/device_settings.h"
#include "host/runtime/frame_composer.h"
#include "host/runtime/frame_timings.h"
#include "host/runtime/game_music.h"
#include "host/runtime/gltf_model_source.h"
#include "host/runtime/input_router.h"
#include "host/runtime/meta_bridge.h"
#include "host/runtime/player_input.h"
#include "host/runtime/screenshot.h"
#include "host/runtime/start_lights.h"
#include "host/server_settings.h"
#include "host/updater/updater.h"
#include "meta/panel/meta_panel.h"
#include "meta/panel/panel_console.h"
#include "meta/panel/panel_styles.h"
#include "meta/update/run_update_check.h"
#include "platform/app/clipboard.h"
#include "platform/app/system_queries.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/gfx/renderer.h"
#include "platform/gltf/load_worker.h"
#include "platform/gltf/model_cache.h"
#include "platform/net/curl_http_client.h"
#include "platform/overlay/overlay.h"
#include "platform/overlay/stylesheet.h"
#include "platform/overlay/text_engine.h"
#include "platform/store/kv_store.h"
#include "race/art/painted_item_textures.h"
#include "race/debug_console.h"
#include "race/game.h"
#include "race/items_on_track.h"
#include "race/loader_stage.h"
#include "ui/screens/help_controls.h"
#include "ui/screens/presentation.h"
#include "ui/sound/sound_synth.h"
#include "ui/sound/synth_game_sound.h"
#include "world/track_loader.h"
#include "world/view/painted_sky.h"
#include "world/view/track_surfaces.h"
#include "world/world_scene.h"

namespace host {

namespace {

platform::CurlHttpClientOptions httpOptions() {
  platform::CurlHttpClientOptions o;
  if constexpr (kTestHooks) o.extraCaFile = std::string(kTestCaFile);
  o.userAgent = std::string(kProductName);
  return o;
}

gfx::RendererSettings rendererSettings(const world::RenderSettings& r) {
  gfx::RendererSettings s;
  s.antialias = r.antialias;
  s.pixelRatio = r.pixelRatio;
  s.shadows = r.shadows;
  s.exposure = r.exposure;
  return s;
}

}  // namespace

// Members in the order they must be made; they are destroyed in reverse.
struct GameRuntime::Parts {
  Parts(platform::App& app, platform::KeyValueStore& store)
      : app(app),
        content(ContentTable::source()),
        world(app.coarsePointer(), app.displayScale(), world::paintedSky()),
        renderer(rendererSettings(world.render)),
        cache(content, app.tasks(), worker.runner()),
        models(cache),
        random(),
        loader(world, models, app.tasks(),
               world::TrackLoaderHooks{
                   race::ItemsOnTrack::factory(random, [this] { return race::paintedItemTextures(text.fontMap()); }),
                   [this](const world::Track& t) { presentation->hud().buildMinimap(t); }, world::paintTrackSurfaces}),
        stage(loader),
        synth([] { return platform::audio::SdlAudioOutput::open(); }),
        music(synth),
        sound(synth, music.player()),
        store(store),
        http(app.tasks(), httpOptions()),
        opener(app.tasks(), AddressOpener::systemLauncher()),
        composer(renderer) {}

  platform::App& app;
  platform::ContentSource content;
  world::WorldScene world;
  gfx::Renderer renderer;
  gltf::LoadWorker worker;
  gltf::ModelCache cache;
  GltfModelSource models;
  race::SystemRandom random;
  world::TrackLoader loader;
  race::LoaderStage stage;
  ui::sound::SoundSynth synth;
  GameMusic music;
  StartLights startLights;
  ui::sound::SynthGameSound sound;
  platform::KeyValueStore& store;
  platform::CurlHttpClient http;
  AddressOpener opener;
  platform::SdlClipboard clipboard;
  std::unique_ptr<Updater> updater;
  overlay::TextEngine text;
  overlay::Stylesheet sheet;
  std::unique_ptr<overlay::Overlay> overlay;
  std::unique_ptr<ui::Presentation> presentation;
  std::unique_ptr<meta::MetaPanel> panel;
  platform::CommandTable commands;  // the debug console's, each layer's added
  std::unique_ptr<MetaBridge> bridge;
  std::unique_ptr<GhostExchange> ghostExchange;
  std::unique_ptr<race::Game> game;
  std::unique_ptr<PlayerInput> input;
  std::unique_ptr<InputRouter> router;
  std::unique_ptr<DeviceSettings> device;
  float uiScale = 1.0f;  // the player's interface scale
  FrameComposer composer;
  FrameTimings timings;
  double lastFrameMs = -1.0;
  // Start-up: whether a frame has been drawn with the menu showing (the boot task has shown it
  // and the splash is fading or gone), and the wall-clock time at which that frame had been
  // presented, in milliseconds since the epoch (for probes outside the process).
  bool menuDrawn = false;
  std::optional<std::int64_t> menuOnScreenMs;
  // Debug views: a camera pinned in place (circuit views for tests and probes) and the
  // interface layer switched off.
  std::optional<std::pair<glm::vec3, glm::vec3>> pinnedCamera;
  bool drawInterface = true;
  std::string error;
};

GameRuntime::GameRuntime(platform::App& app, platform::KeyValueStore& store, const HostConfig&)
    : parts_(std::make_unique<Parts>(app, store)) {
  Parts& p = *parts_;
  if (!p.renderer.error().empty()) {
    p.error = "the renderer could not start: " + p.renderer.error();
    return;
  }
  // The text engine reads the WOFF files of the interface font.
  for (const content::FontFile& font : content::kFontFiles)
    if (!font.woff2)
      if (auto bytes = p.content("assets/" + std::string(font.tableName))) p.text.addFont(*bytes, content::kFontFamily);
  for (std::string_view file : content::kGlyphFontFiles)
    if (auto bytes = p.content(file)) p.text.addGlyphFont(*bytes);
  ui::Presentation::addStyles(p.sheet);
  ui::MenuKeys::addStyles(p.sheet);
  meta::addPanelStyles(p.sheet);
  p.overlay = std::make_unique<overlay::Overlay>(p.text, p.sheet);
  p.overlay->setViewport(static_cast<float>(app.width()), static_cast<float>(app.height()), app.displayScale());
  p.presentation = std::make_unique<ui::Presentation>(ui::PresentationDeps{
      *p.overlay, app.tasks(), p.content, app.coarsePointer(), &app.clock(), [&app] { app.quit(); }});

  // The meta panel: in the layer above the screens, on the store, HTTPS, the clipboard and the
  // system browser, its swatches painted at the display's pixel ratio.
  p.updater = Updater::makeDefault(app.tasks(), p.http);
  const bool systemCalm = platform::systemReducedMotion();
  p.panel = std::make_unique<meta::MetaPanel>(meta::PanelDeps{
      .overlay = *p.overlay,
      .layer = p.presentation->metaLayer(),
      .tasks = app.tasks(),
      .clock = app.clock(),
      .store = &store,
      .http = &p.http,
      .serverBase = gameServerAddress(),
      .sharePage = std::string(kSharePage),
      .makerSite = std::string(kMakerSite),
      .copyText = [&p](const std::string& text) { return p.clipboard.setText(text); },
      .pasteText = [&p] { return p.clipboard.text(); },
      .openLink = [&p](const std::string& url) { p.opener.open(url, [](const std::string&) {}); },
      .devicePixelRatio = app.displayScale(),
      .reducedMotion = systemCalm,
      .updateCheck = meta::updateCheckHook(*p.updater, {std::string(kProductName), std::string(kProductName),
                                                        std::string(kVersionText), gameServerAddress()})});
  p.bridge = std::make_unique<MetaBridge>(*p.panel, store, &p.http, app.clock(), gameServerAddress());
  meta::addPanelCommands(*p.panel, p.commands);
  p.presentation->setMetaLinks(p.bridge.get());

  race::GameHooks hooks = p.presentation->hooks();
  hooks.sound = &p.sound;
  hooks.meta = p.bridge.get();
  hooks.ping = p.bridge.get();
  p.ghostExchange = std::make_unique<GhostExchange>(store, &p.http, gameServerAddress(), std::string(kProductName));
  hooks.ghosts = p.ghostExchange.get();
  p.device =
      std::make_unique<DeviceSettings>(app, systemCalm,
                                       DeviceSettings::Hooks{[this](float scale) { setUiScale(scale); },
                                                             [&p](bool calm) { p.panel->setReducedMotion(calm); }});
  hooks.device = p.device.get();
  race::GameDeps deps{app.tasks(),
                      app.clock(),
                      p.stage,
                      p.models,
                      &store,
                      p.world.scene.root.get(),
                      race::ViewObjects::of(p.world, app.displayScale()),
                      hooks,
                      &p.random,
                      app.coarsePointer(),
                      std::string(kVersionText),
                      std::string(kProductName)};
  for (const content::KartPaint& paint : content::kKartPaints) {
    deps.kartPaints[std::string(paint.id)] = {
        std::string(paint.base), std::string(paint.deep), std::string(paint.light), std::string(paint.accent), {}};
  }
  deps.systemReducedMotion = systemCalm;
  p.game = std::make_unique<race::Game>(deps);
  p.presentation->attach(*p.game);
  race::addRaceCommands(*p.game, p.commands);
  addCommands();
  p.input = std::make_unique<PlayerInput>(p.presentation->screens(), p.overlay->clicks());
  // The options show keys as the player's layout prints them and buttons as the pad in use names them.
  ui::OptionsScreen& options = p.presentation->options();
  options.keyCap = [](const std::string& name) { return ui::keyLabel(name, platform::keyCap); };
  options.padName = [&p](const std::string& control) { return ui::padRun(p.input->padFamily(), control); };
  p.presentation->screens().setKeyCap(platform::keyCap);
  p.input->onDeviceChange([&p] { p.presentation->screens().setDevice({p.input->padLast(), p.input->padFamily()}); });
  p.input->menus().setViewAbove([&p] { return p.panel->view(); });
  p.router =
      std::make_unique<InputRouter>(InputTargets{*p.panel, *p.overlay, *p.presentation, *p.input, *p.game, p.uiScale});
  p.composer.init();
  // Every model is parsed once, on the loader thread, while the splash shows: the boot task's
  // chain of copies then finds each model ready instead of waiting a frame for each one.
  for (std::string_view name : content::kModelNames) p.cache.copy(std::string(name), [](const gfx::NodePtr&) {});
  p.game->start(app.width(), app.height());
}

// The window is closing: the view counts as hidden (a player with a key syncs what changed), then
// the HTTP client cancels what is left and gives keepalive requests a short while to finish.
GameRuntime::~GameRuntime() {
  if (!parts_) return;
  if (parts_->panel) parts_->panel->viewVisible(false);
  parts_->http.shutdown();
}

bool GameRuntime::ok() const { return parts_->error.empty(); }
platform::CommandTable& GameRuntime::commands() { return parts_->commands; }
std::string GameRuntime::error() const { return parts_->error; }

void GameRuntime::key(const std::string& name, bool down, bool repeat) { parts_->router->key(name, down, repeat); }
void GameRuntime::text(const std::string& utf8) { parts_->router->text(utf8); }
void GameRuntime::pointer(const platform::PointerEvent& e) { parts_->router->pointer(e); }
void GameRuntime::wheel(float dx, float dy) { parts_->router->wheel(dx, dy); }
void GameRuntime::pad(const platform::PadEvent& e) { parts_->router->pad(e); }
void GameRuntime::focus(bool focused) { parts_->router->focus(focused); }
void GameRuntime::visibility(bool visible) { parts_->router->visibility(visible); }

void GameRuntime::resize(int width, int height, int drawableWidth, int drawableHeight) {
  Parts& p = *parts_;
  p.renderer.setSize(width, height);
  p.renderer.setDrawableSize(drawableWidth, drawableHeight);
  p.composer.setDrawableSize(drawableWidth, drawableHeight);
  // A window larger than its display gets pictures no larger than the display, scaled up.
  gfx::PixelLimit display;
  p.app.displayPixels(display.width, display.height);
  p.renderer.setSizeLimit(display);
  p.game->resize(width, height);
  fitOverlay();
}

// The interface lays out in a window made smaller by the player's scale and is drawn larger by
// it, so everything on it grows and still fits.
void GameRuntime::fitOverlay() {
  Parts& p = *parts_;
  gfx::PixelLimit display;
  p.app.displayPixels(display.width, display.height);
  const float w = static_cast<float>(p.app.width()), h = static_cast<float>(p.app.height());
  p.overlay->setViewport(w / p.uiScale, h / p.uiScale, gfx::fitScale(w, h, p.app.displayScale(), display) * p.uiScale);
}

void GameRuntime::setUiScale(float scale) {
  if (!(scale > 0.0f) || scale == parts_->uiScale) return;
  parts_->uiScale = scale;
  if (parts_->overlay) fitOverlay();
}

void GameRuntime::setFullscreenSwitch(std::function<bool()> isOn, std::function<void()> toggle) {
  parts_->presentation->options().isFullscreen = std::move(isOn);
  parts_->presentation->options().toggleFullscreen = std::move(toggle);
}

void GameRuntime::frame(double nowMs) {
  Parts& p = *parts_;
  if (p.menuDrawn && !p.menuOnScreenMs)
    p.menuOnScreenMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
  const double cpuStart = FrameTimings::threadCpuMs();
  p.game->frame(nowMs);
  p.music.frame(*p.game);
  p.startLights.show(*p.world.scene.root, p.game->track(), p.game->state());
  // Quality steps taken by the game reach the renderer here.
  if (p.renderer.pixelRatio() != p.world.render.pixelRatio) p.renderer.setPixelRatio(p.world.render.pixelRatio);
  p.renderer.setShadowsEnabled(p.world.render.shadows);
  if (p.pinnedCamera) {
    p.world.camera.position = p.pinnedCamera->first;
    p.world.camera.lookAt(p.pinnedCamera->second);
  }
  // Until the boot task has shown the menu the splash covers the whole window, opaque: the view
  // under it is not drawn, so the splash comes up sooner and the boot's continuations, which run
  // between frames, are not held up behind a frame nobody sees.
  const overlay::Element* splash = p.presentation->screens().splash();
  const bool splashCovers = splash && !splash->hasClass("out");
  p.menuDrawn = p.menuDrawn || !splashCovers;
  const SceneView views[] = {{p.world.scene, p.world.camera}};
  p.composer.drawViews(views, p.drawInterface && splashCovers);
  const double uiStart = p.app.clock().monotonicMs();
  p.input->menus().frame();
  p.panel->frame(nowMs);
  // The seasonal effect shows over the game and its menus, under the meta panel, its toasts and
  // the notice.
  p.composer.drawInterface({*p.overlay, &p.presentation->metaLayer(), p.panel->fx ? &p.panel->fx->layer() : nullptr},
                           p.drawInterface, nowMs);
  const double uiMs = p.app.clock().monotonicMs() - uiStart;
  if (p.lastFrameMs >= 0.0) p.timings.add(nowMs - p.lastFrameMs, FrameTimings::threadCpuMs() - cpuStart, uiMs);
  p.lastFrameMs = nowMs;
}

std::string GameRuntime::console(const std::string& line) { return parts_->commands.execute(line); }

// The host's own console commands: frame timings, screenshots, views and where things show.
void GameRuntime::addCommands() {
  Parts& p = *parts_;
  using platform::ConsoleCall;
  platform::CommandTable& t = p.commands;
  t.add("perf", "", "median frame, CPU and interface times, draw calls and the renderer", [&p](const ConsoleCall&) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "frames %zu wall_ms %.3f cpu_ms %.3f ui_ms %.3f draws %d", p.timings.count(),
                  p.timings.medianWallMs(), p.timings.medianCpuMs(), p.timings.medianUiMs(),
                  p.renderer.stats().drawCalls);
    return std::string(buf) + " renderer " + p.renderer.rendererName();
  });
  t.add("perf reset", "", "starts the frame timings over", [&p](const ConsoleCall&) {
    p.timings.reset();
    return std::string("ok");
  });
  t.add("focus", "", "the button the focus ring is on", [&p](const ConsoleCall&) { return p.input->describeFocus(); });
  t.add("music", "", "the song, its gain and the output's level",
        [&p](const ConsoleCall&) { return p.music.describe(); });
  t.add("buttons", "", "every button shown, with its action and centre", [&p](const ConsoleCall&) {
    p.overlay->update(p.app.clock().monotonicMs() / 1000.0);  // a card built since the last frame is laid out
    return p.input->describeButtons(p.overlay->scale());
  });
  t.add("startup", "", "when the first frame showing the menu was presented", [&p](const ConsoleCall&) {
    if (!p.menuOnScreenMs) return platform::consoleError("the menu is not on screen yet");
    return "menu on screen at " + std::to_string(*p.menuOnScreenMs) + " ms since the epoch";
  });
  t.add("ui", "on|off", "draws the interface over the 3D view, or not", [&p](const ConsoleCall& c) {
    if (c.args.size() != 1 || (c.args[0] != "on" && c.args[0] != "off")) return c.usage();
    p.drawInterface = c.args[0] == "on";
    return std::string("ok");
  });
  t.add("loaded", "", "the circuit in the scene and whether a load runs", [&p](const ConsoleCall&) {
    return "index " + std::to_string(p.loader.loadedIndex()) + " loading " + (p.loader.loading() ? "yes" : "no");
  });
  t.add("view", "<track> <x> <y> <z> <lx> <ly> <lz>", "loads a circuit and pins the camera there, looking there",
        [&p](const ConsoleCall& c) {
          std::istringstream in(c.rest);
          int track = 0;
          glm::vec3 eye, look;
          const int tracks = static_cast<int>(world::trackDefs().size());
          if (!(in >> track >> eye.x >> eye.y >> eye.z >> look.x >> look.y >> look.z) || track < 0 || track >= tracks)
            return c.usage();
          p.loader.load(track);
          p.pinnedCamera = std::make_pair(eye, look);
          return std::string("ok");
        });
  t.add("view off", "", "frees the pinned camera", [&p](const ConsoleCall&) {
    p.pinnedCamera.reset();
    return std::string("ok");
  });
  t.add("kart screen", "", "the window pixel where the player's kart body shows",
        [this](const ConsoleCall&) { return screenSpot(parts_->game->player()); });
  t.add("ghost screen", "", "the window pixel where the ghost's kart body shows", [this](const ConsoleCall&) {
    const race::GhostView* ghost = parts_->game->ghostView();
    return screenSpot(ghost ? &ghost->puppet() : nullptr);
  });
  t.add("shot", "<file.png>", "saves what the window shows", [&p](const ConsoleCall& c) {
    if (c.rest.empty()) return c.usage();
    return saveFramebufferPng(c.rest, p.composer.drawableWidth(), p.composer.drawableHeight())
               ? std::string("ok")
               : platform::consoleError("cannot write " + c.rest);
  });
}

// Where a kart's body shows in the window, in window pixels, for colour checks; "none" when
// there is no such kart or it is behind the camera.
std::string GameRuntime::screenSpot(const race::Kart* kart) const {
  const Parts& p = *parts_;
  if (!kart) return "none";
  const glm::vec4 clip = p.world.camera.projectionMatrix() * p.world.camera.viewMatrix() *
                         glm::vec4(kart->pos + glm::vec3(0, 0.6f, 0), 1.0f);
  if (clip.w <= 0) return "none";
  const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(p.app.width());
  const float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(p.app.height());
  return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

}  // namespace host
