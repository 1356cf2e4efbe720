// Opening the shop: building its view with every card, laying it out, painting the swatches and
// the layer's pixels, as a click on "Shop" (or any button inside it) does. A click should answer
// within a frame or two.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "interface_font.h"
#include "meta/model/day_key.h"
#include "meta/panel/meta_panel.h"
#include "meta/panel/panel_styles.h"
#include "platform/app/clock.h"
#include "platform/overlay/text_engine.h"
#include "platform/store/memory_store.h"

namespace {

// Opening the shop with the panel closed before, or after the catalogue was rebuilt: every swatch
// is painted anew. Actions inside the open panel rebuild the view with the swatches already painted.
void openShop(benchmark::State& state, bool cold) {
  overlay::TextEngine text;
  bench::loadInterfaceFont(text);
  overlay::Stylesheet sheet;
  meta::addPanelStyles(sheet);
  overlay::Overlay ui(text, sheet);
  ui.setViewport(1280, 720, 1);
  platform::ManualClock clock;
  clock.setWallMs(*meta::localNoon("2027-01-20"));
  platform::TaskQueue tasks(clock);
  platform::MemoryStore kv;
  overlay::Element& layer = ui.root().append(overlay::el("div", {.id = "meta"}));
  meta::MetaPanel panel(meta::PanelDeps{
      .overlay = ui, .layer = layer, .tasks = tasks, .clock = clock, .store = &kv, .reducedMotion = true});
  meta::MetaInit init;
  init.game = init.title = "skidlark";
  init.slots = {{"kart", "Kart paint", "kart paint"}, {"trail", "Boost trails", "boost trail"}};
  panel.init(std::move(init));
  panel.shopTab = "season";  // the longest sub-view: 38 cards
  double t = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      panel.refreshSeason();
      state.ResumeTiming();
    }
    panel.open("shop");
    t += 0.016;
    ui.update(t);
    ui.paint();
  }
}
void BM_PanelOpenShop(benchmark::State& state) { openShop(state, false); }
BENCHMARK(BM_PanelOpenShop)->Unit(benchmark::kMillisecond);

void BM_PanelOpenShopFirst(benchmark::State& state) { openShop(state, true); }
BENCHMARK(BM_PanelOpenShopFirst)->Unit(benchmark::kMillisecond);

}  // namespace
