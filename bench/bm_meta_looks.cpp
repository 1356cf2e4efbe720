// Looks and effects: generating the catalogue from the built-in calendar, starting an effect
// (sprites pre-drawn into the atlas), and one overlay frame of 46 particles with the sprite
// batch's draw submission in a hidden GL window, each ended as a frame ends.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <vector>

#include "meta/looks/catalogue.h"
#include "meta/looks/particle_overlay.h"
#include "meta/model/builtin_calendar.h"
#include "platform/app/clock.h"
#include "platform/gfx/gl_window.h"
#include "platform/gfx/sprite_batch.h"

namespace {

const std::vector<meta::LookSlot> kSlots{{"kart", "Kart paint", "kart paint"},
                                         {"trail", "Boost trails", "boost trail"}};
const meta::Palette kWinter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};

void BM_BuildCatalogue(benchmark::State& state) {
  const auto& seasons = meta::builtinCalendar().seasons;
  for (auto _ : state) {
    std::vector<meta::Look> items = meta::buildCatalogue(kSlots, seasons);
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMicrosecond);

// `set` of the most expensive kind: confetti draws eight sprites.
void BM_ParticleSet(benchmark::State& state) {
  platform::ManualClock clock;
  meta::ParticleOverlay fx(clock, false);
  fx.size(1920, 1080);
  for (auto _ : state) {
    fx.set("confetti", kWinter);
    benchmark::DoNotOptimize(fx.layer().atlas.data());
  }
}
BENCHMARK(BM_ParticleSet)->Unit(benchmark::kMicrosecond);

// The overlay's own share of a frame: moving 46 particles and listing their sprites, no GL.
void BM_ParticleStep(benchmark::State& state) {
  platform::ManualClock clock;
  meta::ParticleOverlay fx(clock, false);
  fx.size(1920, 1080);
  fx.set("snow", kWinter);
  for (auto _ : state) {
    clock.advanceMs(16.7);
    fx.frame(clock.monotonicMs());
    benchmark::DoNotOptimize(fx.layer().sprites.data());
  }
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMicrosecond);

void BM_ParticleFrame(benchmark::State& state) {
  auto window = gfx::GlWindow::open({1920, 1080, false, false, "bench"});
  if (!window) {
    state.SkipWithError("no OpenGL 3.3 window");
    return;
  }
  gfx::SpriteBatch batch;
  if (!batch.init()) {
    state.SkipWithError("sprite shader did not build");
    return;
  }
  platform::ManualClock clock;
  meta::ParticleOverlay fx(clock, false);
  fx.size(1920, 1080);
  fx.set("snow", kWinter);
  fx.frame(clock.monotonicMs());
  batch.draw(fx.layer(), 1920, 1080);  // the atlas upload happens once, here
  for (auto _ : state) {
    clock.advanceMs(16.7);
    fx.frame(clock.monotonicMs());
    batch.draw(fx.layer(), 1920, 1080);
    // The frame ends here, as the game's buffer swap ends it: the driver takes the frame's
    // drawing away. Without that, a software driver piles every iteration into one frame that
    // never ends, and each draw costs more the longer that frame has grown.
    glFlush();
  }
  state.counters["particles"] = static_cast<double>(fx.particles().size());
  state.counters["draws"] = batch.lastDrawCalls();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
