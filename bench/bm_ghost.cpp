// Ghosts: recording a sample per race step, showing a ghost kart per frame, and the stored size
// of a real run (three laps of the first circuit driven by the autopilot).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/headless_circuit.h"
#include "race/debug_handle.h"
#include "race/game.h"
#include "race/ghost_codec.h"
#include "race/ghost_recorder.h"
#include "race/ghost_view.h"
#include "race/mesh_shapes.h"

namespace {

// Three autopilot laps of the first circuit in a time trial, recorded as the game does.
const race::Ghost& realRun() {
  // The static is filled on the first call, so one simulated run serves the playback, encode and
  // decode benchmarks. They call this before their timed loops, which keeps the simulation out of
  // their figures.
  static const race::Ghost ghost = [] {
    bench::HeadlessCircuit world;
    race::Game game{world.gameDeps()};
    race::DebugHandle debug{game};
    game.start(1100, 800);
    world.tasks.runUntilIdle();
    debug.setAuto(true);
    debug.startRace(0, race::Mode::trial);
    world.tasks.runUntilIdle();
    debug.skipCount();
    race::GhostRecorder recorder;
    recorder.begin(*game.player(), "", "");
    race::FrameEvents events;
    // Stops at the finish, or after 36,000 steps if the kart has not got there.
    for (int i = 0; i < 60 * 600 && !game.player()->finished; ++i) {
      // Steps come unevenly, as 0.021, 0.014 and 0.014 s: 0.049 s per three steps, or about 61
      // steps a second. The recorder is called after the step, so it sees the kart where that step
      // left it.
      debug.step(i % 3 == 0 ? 0.021 : 0.014, events);
      recorder.step(game.state().raceT, *game.player());
    }
    return *recorder.finish(game.player()->finishT, game.state().lapTimes);
  }();
  return ghost;
}

// The kart is moved by hand, 0.4 units and 0.01 in heading per step, so the timing covers the
// recorder and not the race simulation.
void BM_GhostRecord(benchmark::State& state) {
  race::Kart kart("kart-oobi", {"You", false});
  race::GhostRecorder recorder;
  recorder.begin(kart, "", "");
  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    kart.pos.x += 0.4f;
    kart.heading += 0.01f;
    recorder.step(t, kart);
    // The recorder can stop recording during a long benchmark. It is restarted with the time back
    // at zero and the timer paused, since later steps would otherwise measure a recorder that no
    // longer records.
    if (!recorder.recording()) {
      state.PauseTiming();
      recorder.begin(kart, "", "");
      t = 0.0;
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(recorder.size());
}
BENCHMARK(BM_GhostRecord)->Unit(benchmark::kNanosecond);

// A kart-like model: a body and four wheels, as the view finds them.
gfx::NodePtr ghostModel() {
  auto mat = std::make_shared<gfx::Material>();
  auto model = gfx::Node::mesh(race::shapes::box(1.0f), mat, "body");
  for (const char* name : {"wheel-front-left", "wheel-front-right", "wheel-back-left", "wheel-back-right"})
    model->add(gfx::Node::mesh(race::shapes::cylinder(0.4f, 0.4f, 0.3f, 12), mat, name));
  return model;
}

void BM_GhostPlayback(benchmark::State& state) {
  race::SeededRandom random{3};
  race::GhostView view(std::make_shared<const race::Ghost>(realRun()), random);
  view.attachModel(ghostModel());
  const double end = realRun().time;
  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    // Past the end of the run playback starts again, so the loop keeps showing times within the
    // recording.
    if (t > end) t = 0.0;
    view.show(t, 1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(view.puppet().pos);
}
BENCHMARK(BM_GhostPlayback)->Unit(benchmark::kNanosecond);

void BM_GhostEncode(benchmark::State& state) {
  const race::Ghost& ghost = realRun();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = race::encodeGhost(ghost);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["run_s"] = ghost.time;
  state.counters["stored_bytes"] = static_cast<double>(bytes);
  // Scaled to a minute so runs of different length compare: 3,000 bytes for a 90 s run give 2,000.
  state.counters["bytes_per_min"] = static_cast<double>(bytes) * 60.0 / ghost.time;
  state.counters["raw_bytes_per_min"] = static_cast<double>(race::ghostBytes(ghost).size()) * 60.0 / ghost.time;
}
BENCHMARK(BM_GhostEncode)->Unit(benchmark::kMillisecond);

void BM_GhostDecode(benchmark::State& state) {
  const std::string text = race::encodeGhost(realRun());
  for (auto _ : state) benchmark::DoNotOptimize(race::decodeGhost(text));
}
BENCHMARK(BM_GhostDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
