#include <benchmark/benchmark.h>

#include "world/scenery_plan.h"
#include "world/track.h"
#include "world/view/track_surfaces.h"

// The per-step lookup every kart and rocket makes: the ±25 window around its last sample.
static void BM_NearestWindowed(benchmark::State& state) {
  const world::Track track(world::trackDefs()[0]);
  int hint = 0;
  for (auto _ : state) {
    const world::TrackSample& s = track.samples[static_cast<std::size_t>(hint)];
    const auto hit = track.nearest(s.p.x + 0.7f * s.n.x, s.p.z + 0.7f * s.n.z, hint);
    benchmark::DoNotOptimize(hit);
    hint = (hint + 3) % world::kTrackSamples;
  }
}
BENCHMARK(BM_NearestWindowed);

// Placement's full search over all 900 samples.
static void BM_NearestFull(benchmark::State& state) {
  const world::Track track(world::trackDefs()[0]);
  float x = -300.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(track.nearest(x, 40.0f));
    x = x > 300.0f ? -300.0f : x + 7.0f;
  }
}
BENCHMARK(BM_NearestFull);

// Curve and samples of one circuit, each way round, as a headless race builds it: a variant
// reorders and reflects the samples it has made, so it should cost what the normal one does.
static void BM_TrackBuild(benchmark::State& state) {
  const auto& def = world::trackDefs()[static_cast<std::size_t>(state.range(0))];
  const auto variant = world::kTrackVariants[static_cast<std::size_t>(state.range(1))];
  for (auto _ : state) {
    world::Track track(def, variant);
    benchmark::DoNotOptimize(track.length);
  }
  state.SetLabel(def.name + " " + world::variantSlug(variant));
}
BENCHMARK(BM_TrackBuild)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// The surfaces of one circuit with their painted textures, as the game shows them.
static void BM_TrackSurfaces(benchmark::State& state) {
  const auto& def = world::trackDefs()[static_cast<std::size_t>(state.range(0))];
  const world::Track track(def);
  for (auto _ : state) {
    auto surfaces = world::paintTrackSurfaces(track);
    benchmark::DoNotOptimize(surfaces.get());
  }
  state.SetLabel(def.name);
}
BENCHMARK(BM_TrackSurfaces)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Entries for fences, barriers, trees, light posts and landmarks of one circuit.
static void BM_SceneryPlacement(benchmark::State& state) {
  const auto& def = world::trackDefs()[static_cast<std::size_t>(state.range(0))];
  const world::Track track(def);
  for (auto _ : state) {
    auto plan = world::planScenery(track);
    benchmark::DoNotOptimize(plan.fences.data());
  }
  state.SetLabel(def.name);
}
BENCHMARK(BM_SceneryPlacement)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
