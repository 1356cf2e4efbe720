#include <benchmark/benchmark.h>

#include "platform/gfx/color.h"

// Colour text is parsed on every generated texture; keep it cheap.
static void BM_ParseColor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(gfx::linearFromHex("#ffd23a"));
}
BENCHMARK(BM_ParseColor);
