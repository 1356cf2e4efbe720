// Opening the options: reading the stored settings, building the options card for its busiest
// tab (the bindings), laying it out and painting it, as a click on "Options" does. And mapping
// the player's controls once a step, which must not allocate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "allocation_count.h"
#include "interface_font.h"
#include "platform/overlay/overlay.h"
#include "platform/overlay/text_engine.h"
#include "race/game_settings.h"
#include "race/player_controls.h"
#include "ui/screens/card_styles.h"
#include "ui/screens/options_card.h"
#include "ui/screens/options_styles.h"

namespace {

void BM_OptionsOpen(benchmark::State& state) {
  overlay::TextEngine text;
  bench::loadInterfaceFont(text);
  overlay::Stylesheet sheet;
  ui::addCardStyles(sheet);
  ui::addOptionsStyles(sheet);
  overlay::Overlay overlay(text, sheet);
  overlay.setViewport(1280, 720, 1);
  race::GameSettings stored;
  stored.bindings.bind(race::Device::keyboard, race::Action::item, "q");
  stored.unknown["newer"] = R"({"players":2})";
  const std::string json = stored.toJson();
  overlay::Element& layer = overlay.root().append(overlay::el("div", {.id = "ui"}));
  double t = 0;
  for (auto _ : state) {
    const race::GameSettings s = race::GameSettings::parse(json);
    ui::OptionsView view;
    view.tab = "controls";
    view.keyCap = [](const std::string& n) { return n; };
    view.padName = [](const std::string& n) { return overlay::TextSpan{n, 0, {}}; };
    layer.clearChildren();
    layer.append(ui::optionsCard(s, view));
    t += 0.016;
    overlay.update(t);
    overlay.paint();
  }
}
BENCHMARK(BM_OptionsOpen)->Unit(benchmark::kMillisecond);

// One step's ControlInput from held keys, controller buttons and the stick; reports the
// allocations per step (which must be 0).
void BM_InputMapping(benchmark::State& state) {
  race::PlayerControls controls;
  controls.keyDown("ArrowUp");
  controls.keyDown("Shift");
  controls.padControl("a", true);
  controls.padAxis("leftx", 0.5f);
  controls.padAxis("rt", 0.7f);
  const race::InputOverride none;
  const std::size_t before = bench::allocationCount();
  std::size_t steps = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(controls.readInput(none));
    ++steps;
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(steps ? steps : 1);
}
BENCHMARK(BM_InputMapping);

}  // namespace
