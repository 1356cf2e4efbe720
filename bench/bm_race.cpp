// The race step with a full field, and whole simulated races on every circuit.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/headless_circuit.h"
#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "race/debug_handle.h"
#include "race/game.h"
#include "race/loader_stage.h"
#include "world/track_loader.h"
#include "world/world_scene.h"

namespace {

// A game on the real track loader, in a race on `track` with four Normal rivals.
struct RaceWorld : bench::HeadlessCircuit {
  race::Game game{gameDeps()};
  race::DebugHandle debug{game};

  RaceWorld(int track, int laps) {
    game.start(1100, 800);
    tasks.runUntilIdle();
    debug.setLaps(laps);
    debug.setAuto(true);
    debug.startRace(track, race::Mode::race);
    tasks.runUntilIdle();
    debug.skipCount();
    clock.advanceMs(16);
    game.frame(clock.monotonicMs());
  }
  bool allFinished() const {
    for (const race::Kart* k : game.karts()) {
      if (!k->finished) return false;
    }
    return true;
  }
};

void BM_RaceStep(benchmark::State& state) {
  RaceWorld w(0, 99);
  w.debug.sim(5.0);  // spread the field out
  race::FrameEvents events;
  for (auto _ : state) {
    // Keep two rockets and the slicks coming.
    if (w.game.items()->rockets.size() < 2) {
      race::Kart& shooter = *w.debug.rivals()[w.game.items()->rockets.size()];
      shooter.item = race::ItemId::rocket;
      w.debug.useItem(shooter);
      w.debug.kart()->item = race::ItemId::oil;
      w.debug.useItem(*w.debug.kart());
    }
    w.debug.step(1.0 / 60.0, events);
  }
  state.counters["rockets"] = static_cast<double>(w.game.items()->rockets.size());
  state.counters["slicks"] = static_cast<double>(w.game.items()->slicks.size());
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond);

// A three-lap race of the autopilot and four Normal rivals. `x_realtime` is how many seconds
// of race run per second of wall time.
void BM_SimulatedRace(benchmark::State& state) {
  double raced = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    RaceWorld w(static_cast<int>(state.range(0)), 3);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    while (!w.allFinished() && w.game.state().raceT < 600.0) w.debug.sim(1.0);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    raced += w.game.state().raceT;
  }
  state.counters["race_s"] = raced / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = wall > 0.0 ? raced / wall : 0.0;
}
BENCHMARK(BM_SimulatedRace)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
