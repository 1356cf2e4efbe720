/*
 * Builds the surroundings a panel test needs and drives the panel as a player would. The
 * constructor makes only the overlay; start() then creates the panel on it, so a test can still
 * change the store or the scale in between, and whatever uses `panel` has to wait for start().
 * click() and act() empty the task queue before they return, so the test sees the settled result,
 * while advance() moves the clock for timed effects.
 */
#include "panel_rig.h"

#include "meta/model/day_key.h"
#include "meta/panel/panel_styles.h"
#include "platform/overlay/text_engine.h"
#include "tests/support/package_fonts.h"

namespace meta::testing {

namespace {

// One engine serves the whole test program, so the fonts load once. The check runs on every call,
// so a failed load fails each test that builds a rig and not just the first.
overlay::TextEngine& sharedText() {
  static overlay::TextEngine engine;
  static const bool loaded = [] { return test_support::addPackageFonts(engine, SKIDLARK_FONT_DIR); }();
  EXPECT_TRUE(loaded);
  return engine;
}

}  // namespace

PanelRig::PanelRig() {
  addPanelStyles(sheet);
  ui = std::make_unique<overlay::Overlay>(sharedText(), sheet);
  ui->setViewport(1280, 720, 1);
}

// The panel holds a reference to the overlay, so it goes first. Resetting it here also keeps
// `clipboard`, `opened` and `applied`, declared after it, alive for its callbacks until it is
// gone.
PanelRig::~PanelRig() {
  panel.reset();
  ui.reset();
}

void PanelRig::start(const std::string& day) {
  clock.setWallMs(*localNoon(day));
  // As in the game: a full-window layer over the screens that lets pointers through.
  overlay::Element& layer = ui->root().append(overlay::el("div", {.id = "meta"}));
  layer.setStyle(
      overlay::Style().absolute().left(0).top(0).width(overlay::pct(100)).height(overlay::pct(100)).passThrough());
  // `storeInUse` and `devicePixelRatio` are handed over here, so a test sets them before start().
  // The callbacks read `clipboardWorks` and `pasteboard` at each call, so those may change later.
  panel = std::make_unique<MetaPanel>(PanelDeps{.overlay = *ui,
                                                .layer = layer,
                                                .tasks = tasks,
                                                .clock = clock,
                                                .store = storeInUse,
                                                .http = &http,
                                                .serverBase = "https://game.example.test",
                                                .sharePage = "https://share.example.test/",
                                                .makerSite = "https://maker.example.test",
                                                .copyText =
                                                    [this](const std::string& text) {
                                                      if (clipboardWorks) clipboard.push_back(text);
                                                      return clipboardWorks;
                                                    },
                                                .pasteText = [this] { return pasteboard; },
                                                .openLink = [this](const std::string& url) { opened.push_back(url); },
                                                .devicePixelRatio = devicePixelRatio,
                                                .reducedMotion = true,
                                                .updateCheck = {}});
  MetaInit init;
  init.game = "skidlark";
  init.title = "skidlark";
  init.version = "0.1.1";
  init.slots = {{"kart", "Kart paint", "kart paint"}, {"trail", "Boost trails", "boost trail"}};
  // A null look means the slot was emptied, recorded as nullopt. The id is copied, so the record
  // does not depend on how long the look lives.
  init.apply = [this](const std::string& slot, const Look* look) {
    applied.emplace_back(slot, look ? std::optional<std::string>(look->id) : std::nullopt);
  };
  init.onOpen = [this] { ++opens; };
  init.onClose = [this] { ++closes; };
  panel->init(std::move(init));
  tasks.runUntilIdle();
}

void PanelRig::advance(double ms) {
  clock.advanceMs(ms);
  tasks.runPending();
}

overlay::Element* PanelRig::find(const std::string& text) {
  const auto hits = ui->root().findAll([&](const overlay::Element& e) { return e.text() == text; });
  return hits.empty() ? nullptr : hits.back();
}

bool PanelRig::click(const std::string& text) {
  overlay::Element* e = find(text);
  if (!e) return false;
  const bool took = ui->clicks().dispatch(e);
  tasks.runUntilIdle();
  return took;
}

// The button never joins the tree: the panel gets only its attributes, so an action can run even
// when no shown element carries it.
void PanelRig::act(const std::string& action, const std::string& arg) {
  overlay::Element button("button");
  button.setAttr("data-lm", action);
  if (!arg.empty()) button.setAttr("data-arg", arg);
  panel->onClick(button);
  tasks.runUntilIdle();
}

std::vector<std::string> PanelRig::texts(const std::string& cls) {
  std::vector<std::string> out;
  for (overlay::Element* e : ui->root().findAll([&](const overlay::Element& x) { return x.hasClass(cls); }))
    out.push_back(e->text());
  return out;
}

// Looks the season up without inserting it, so asking about an unplayed season leaves the stored
// state as it was.
SeasonProgress PanelRig::progress() {
  const auto it = panel->store->s.seasons.find(panel->season->key);
  return it == panel->store->s.seasons.end() ? SeasonProgress{} : it->second;
}

void PanelRig::setGems(std::int64_t gems) {
  panel->store->s.gems = gems;
  panel->store->save();
}

}  // namespace meta::testing
