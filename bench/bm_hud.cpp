// One HUD refresh in a running race: the texts and classes rewritten from the game, the
// minimap redrawn with five dots, then the overlay restyled, laid out where needed and
// repainted where something changed.
#include <benchmark/benchmark.h>

#include "bench/headless_circuit.h"
#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/overlay/overlay.h"
#include "platform/overlay/text_engine.h"
#include "race/debug_handle.h"
#include "race/game.h"
#include "race/loader_stage.h"
#include "ui/screens/presentation.h"
#include "world/track_loader.h"
#include "world/world_scene.h"

namespace {

overlay::Stylesheet presentationStyles() {
  overlay::Stylesheet sheet;
  ui::Presentation::addStyles(sheet);
  return sheet;
}

// A race on the real track loader with the presentation attached, at 1280 × 720.
struct HudWorld : bench::HeadlessCircuit {
  overlay::TextEngine text;
  overlay::Stylesheet sheet = presentationStyles();
  overlay::Overlay view{text, sheet};
  ui::Presentation presentation{{view, tasks, {}, false}};
  race::Game game{gameDeps(presentation.hooks())};
  race::DebugHandle debug{game};

  HudWorld() {
    view.setViewport(1280, 720, 1);
    presentation.attach(game);
    game.start(1280, 720);
    tasks.runUntilIdle();
    debug.setLaps(99);
    debug.setAuto(true);
    debug.startRace(0, race::Mode::race);
    tasks.runUntilIdle();
    debug.skipCount();
    for (int i = 0; i < 3; ++i) frame();
    debug.sim(3.0);
    for (int i = 0; i < 60; ++i) frame();  // the splash gone, transitions settled
  }
  void frame() {
    clock.advanceMs(1000.0 / 60.0);
    game.frame(clock.monotonicMs());
    tasks.runPending();
    view.update(clock.monotonicMs() / 1000.0);
    view.paint();
  }
};

void BM_HudRefresh(benchmark::State& state) {
  HudWorld w;
  race::FrameEvents events;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 5; ++i) w.debug.step(1.0 / 60.0, events);  // 0.08 s of racing
    w.clock.advanceMs(80);
    state.ResumeTiming();
    w.presentation.hud().refreshHud();
    w.view.update(w.clock.monotonicMs() / 1000.0);
    w.view.paint();
  }
  state.counters["painted"] = w.view.lastPaint().elementsPainted;
}
BENCHMARK(BM_HudRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
