// Overlay costs per HUD refresh: restyle, layout and the repaint of what changed, for a
// HUD-like tree of about forty elements where the clock, the speed and the minimap change at
// every refresh and the position now and then.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "interface_font.h"
#include "platform/overlay/build.h"
#include "platform/overlay/overlay.h"
#include "platform/overlay/text_engine.h"
#include "ui/hud/hud_styles.h"
#include "ui/screens/card_styles.h"

namespace {

using namespace overlay;

// The value span takes the id with "-v" added, so the pill "time" has its text under "time-v",
// where the refresh loop's lookups find it. A null cap or of passes a null child in that place
// instead of a span.
ElementPtr pill(const char* id, const char* cap, const char* value, const char* of) {
  return el("div", {.id = id, .cls = "pill"}, cap ? el("span", {.cls = "cap", .text = cap}) : nullptr,
            el("span", {.id = std::string(id) + "-v", .text = value}),
            of ? el("span", {.cls = "of", .text = of}) : nullptr);
}

// A 1280 × 720 overlay with the interface font and the HUD's styles.
struct HudBench {
  // Members are initialised in the order they are declared. The overlay is built from the text
  // engine and the filled sheet, so both must stay above it.
  TextEngine text;
  Stylesheet sheet = [] {
    Stylesheet s;
    ::ui::addHudStyles(s);
    return s;
  }();
  Overlay ui{text, sheet};
  HudBench() {
    bench::loadInterfaceFont(text);
    ui.setViewport(1280, 720, 1);
  }
};

// Builds the tree and paints it once, then each timed pass changes texts, marks the minimap and
// runs update and paint, with time moving 0.08 s a pass.
void BM_OverlayHudTreeRefresh(benchmark::State& state) {
  HudBench bench;
  Overlay& ui = bench.ui;
  auto minimap = Image::blank(240, 240);
  std::vector<ElementPtr> padButtons;
  for (const char* label : {"◀", "▶", "BRAKE", "DRIFT"})
    padButtons.push_back(el("div", {.cls = "padbtn", .text = label}));
  std::vector<ElementPtr> dots;  // extra decoration to reach a realistic element count
  for (int i = 0; i < 8; ++i)
    dots.push_back(
        el("div", {.style = Style().absolute().left(300 + 40 * i).bottom(100).size(12, 12).radius(6).bg("#ffffff40")}));
  ui.root().append(el(
      "div", {.id = "hud", .style = Style().absolute().left(0).top(0).right(0).bottom(0).passThrough()},
      el("div", {.id = "pos"}, el("span", {.id = "pos-n", .text = "2"}),
         el("span", {.text = "nd", .style = Style().font(22).alignSelf(Align::Start)}),
         el("span", {.text = "/5", .style = Style().font(20).opacity(0.8f).color("#ffffff").margin({0, 0, 0, 4})})),
      [] {
        auto lap = pill("lap", "LAP", "1", "/3");
        lap->patchStyle(Style().left(64));
        return lap;
      }(),
      pill("time", nullptr, "0:00.00", nullptr),
      [] {
        auto spd = pill("spd", nullptr, "0", nullptr);
        spd->patchStyle(Style().top(autoLength()).right(12).bottom(16).font(30));
        spd->append(el("span", {.cls = "cap", .text = "km/h", .style = Style().margin({0, 0, 0, 6})}));
        return spd;
      }(),
      el("div", {.id = "charge"}, el("div", {.cls = "fill"})), el("div", {.id = "boost", .text = "BOOST!"}),
      el("div", {.id = "shield",
                 .text = "🛡️",
                 .style = Style().absolute().centreX().bottom(pct(30)).font(40).opacity(0)}),
      el("div", {.id = "mini", .image = minimap}), std::move(dots)));
  ui.root().append(el("div", {.id = "item", .text = "🚀"}));
  ui.root().append(
      el("div",
         {.id = "pad",
          .style = Style().absolute().row().left(14).right(14).bottom(14).justify(Justify::SpaceBetween).gap(14)},
         std::move(padButtons)));
  // Looked up once, so the search stays out of the timing. The references rely on these elements
  // staying in the tree through the loop.
  Element& time = *ui.root().find("time-v");
  Element& speed = *ui.root().find("spd-v");
  Element& pos = *ui.root().find("pos-n");
  Element& mini = *ui.root().find("mini");
  double t = 0;
  // The first pass has the whole new tree to style, lay out and paint; done here, it leaves only
  // the cost of later changes in the loop.
  ui.update(t);
  ui.paint();
  int refresh = 0;
  char buffer[32];
  for (auto _ : state) {
    t += 0.08;
    ++refresh;
    // At 0.08 s a refresh, 750 refreshes make a minute: refresh 760 gives minute 1 and 10 × 0.08
    // s, shown as 1:00.80.
    std::snprintf(buffer, sizeof buffer, "%d:%05.2f", refresh / 750, (refresh % 750) * 0.08);
    time.setText(buffer);
    speed.setText(std::to_string(80 + refresh % 40));
    // Every 25 refreshes, or 2 s, the place steps through 1 to 5: refresh 100 gives 5 and refresh
    // 125 gives 1 again.
    if (refresh % 25 == 0) pos.setText(std::to_string(1 + refresh / 25 % 5));
    // The image's pixels stay as they are; the call only reports a change, so the loop measures
    // the overlay's share of a minimap refresh and not the drawing of the map.
    mini.contentChanged();
    ui.update(t);
    ui.paint();
  }
  state.counters["elements"] = static_cast<double>(ui.root().findAll([](const Element&) { return true; }).size());
  // Taken from the last refresh alone, so it is no average and can depend on whether that pass
  // also changed the position.
  state.counters["painted/refresh"] = ui.lastPaint().elementsPainted;
}
BENCHMARK(BM_OverlayHudTreeRefresh)->Unit(benchmark::kMicrosecond);

// A fade or pulse moves only compositing values: no layout, no paint.
void BM_OverlayCompositedFrame(benchmark::State& state) {
  HudBench bench;
  Overlay& ui = bench.ui;
  ui.root().append(el("div", {.id = "item", .text = "🚀"}));
  for (int i = 0; i < 40; ++i)
    ui.root().append(
        el("div", {.text = "label " + std::to_string(i), .style = Style().absolute().left(20 * i).top(10 * i)}));
  double t = 0;
  ui.update(t);
  ui.paint();
  for (auto _ : state) {
    // Only the time passed to update changes here; no element is edited by the loop.
    t += 1.0 / 60;
    ui.update(t);
    ui.paint();
  }
}
BENCHMARK(BM_OverlayCompositedFrame)->Unit(benchmark::kMicrosecond);

// Showing a menu card: build, style, lay out and paint a card of about forty elements with
// blurred shadows, gradients and rings, then take it down again.
void BM_MenuCardShow(benchmark::State& state) {
  HudBench bench;
  ::ui::addCardStyles(bench.sheet);
  Overlay& ui = bench.ui;
  double t = 0;
  for (auto _ : state) {
    // Built anew on each pass, since the lists are moved into the card and building it is part of
    // what is timed.
    std::vector<ElementPtr> karts, diffs, foot;
    for (const char* name : {"Blaze", "Dash", "Lime", "Pixie", "Zap"})
      karts.push_back(el("button", {.cls = name[0] == 'B' ? "kt on" : "kt", .attrs = {{"data-kart", name}}},
                         el("div", {.cls = "pic"}), el("span", {.text = name})));
    for (const char* name : {"Easy", "Normal", "Hard"}) diffs.push_back(el("button", {.cls = "kt", .text = name}));
    for (const char* text : {"3 wins · 1 cups", "🔊 Sound on", "How to play"})
      foot.push_back(el("span", {.text = text}));
    // The reference is kept so that this same card can be removed below.
    Element& card = ui.root().append(
        el("div", {.cls = "card"}, el("div", {.cls = "title", .spans = {{"skid"}, {"lark", 0, "#ffd23a"}}}),
           el("div", {.text = "KART RACER"}), el("div", {.cls = "row"}, std::move(karts)),
           el("div", {.cls = "row"}, std::move(diffs)), el("button", {.cls = "go", .text = "Race"}),
           el("div", {.cls = "row"}, el("button", {.cls = "alt", .text = "🏆 Grand Prix"}),
              el("button", {.cls = "alt", .text = "⏱️ Time Trial"})),
           el("div", {.cls = "row"}, std::move(foot))));
    ui.update(t += 0.016);
    ui.paint();
    ui.root().remove(card);
    // The second update and paint charge the removal to this pass and leave the next one starting
    // from a screen without the card.
    ui.update(t += 0.016);
    ui.paint();
  }
}
BENCHMARK(BM_MenuCardShow)->Unit(benchmark::kMicrosecond);

}  // namespace
