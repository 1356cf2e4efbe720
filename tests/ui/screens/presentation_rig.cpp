/*
 * Joins the presentation and the game and drives both on a manual clock that frame() advances. The
 * presentation is made first, because boot() takes the game's hooks from it and then attaches the
 * new game to it. Clicks find an element by its text and send pointer events to the middle of its
 * laid-out box. A race is finished through the debug handle in simulated seconds, after which
 * ordinary frames bring up the results card.
 */
#include "presentation_rig.h"

#include "race/debug_handle.h"
#include "tests/support/package_fonts.h"

namespace ui::testing {

namespace {

// Walks up to the root, since an element with nothing hidden of its own is still out of sight
// under a hidden ancestor.
bool shownInTree(const overlay::Element& e) {
  for (const overlay::Element* at = &e; at; at = at->parent()) {
    if (at->hidden() || at->computed().display == overlay::Display::None) return false;
  }
  return true;
}

}  // namespace

overlay::TextEngine& sharedText() {
  // Made on first use and never deleted, so the fonts load once per process and the reference
  // stays valid for every rig.
  static overlay::TextEngine* engine = [] {
    auto* e = new overlay::TextEngine();
    test_support::addPackageFonts(*e, SKIDLARK_FONT_DIR);
    return e;
  }();
  return *engine;
}

PresentationRig::PresentationRig(RigOptions opts) : options(opts) {
  store.values[std::string(race::kDebugKey)] = "1";
  Presentation::addStyles(sheet);
  overlay = std::make_unique<overlay::Overlay>(sharedText(), sheet);
  overlay->setViewport(1100, 800, 1);
  ui = std::make_unique<Presentation>(PresentationDeps{*overlay, tasks,
                                                       [this](std::string_view path) -> std::optional<platform::Bytes> {
                                                         // Looked up at each call, so a test can fill
                                                         // `content` after the rig is built.
                                                         const auto it = content.find(std::string(path));
                                                         if (it == content.end()) return std::nullopt;
                                                         return it->second;
                                                       },
                                                       options.coarsePointer, &clock, options.quit});
  // Without a boot `game` stays null: frame() allows for that, g() does not.
  if (options.boot) boot();
}

PresentationRig::~PresentationRig() {
  // Left to the members' reverse order, `content` would go first, while the presentation's file
  // reader still refers to it.
  game.reset();
  ui.reset();
}

void PresentationRig::boot() {
  race::ViewObjects view;
  view.camera = &cameraNode;
  view.render = &render;
  race::GameHooks hooks = ui->hooks();
  hooks.sound = &sound;
  // A null option leaves the hook as the presentation gave it.
  if (options.meta) hooks.meta = options.meta;
  if (options.ghosts) hooks.ghosts = options.ghosts;
  game = std::make_unique<race::Game>(race::GameDeps{tasks, clock, stage, models, &store, scene.root.get(), view, hooks,
                                                     &random, options.coarsePointer});
  ui->attach(*game);
  game->start(1100, 800);
  tasks.runUntilIdle();
  layout();
}

void PresentationRig::layout() {
  overlay->update(clock.monotonicMs() / 1000.0);
  overlay->paint();
}

void PresentationRig::frame(double ms) {
  clock.advanceMs(ms);
  if (game) game->frame(clock.monotonicMs());
  tasks.runPending();
  layout();
}

void PresentationRig::frames(int n, double ms) {
  for (int i = 0; i < n; ++i) frame(ms);
}

void PresentationRig::wait(double ms) {
  // Steps of at most 50 ms: wait(120) runs frames of 50, 50 and 20.
  for (double left = ms; left > 0; left -= 50) frame(std::min(50.0, left));
}

overlay::Element* PresentationRig::find(const std::string& text) {
  layout();
  return overlay->root().findFirst([&](const overlay::Element& e) { return e.text() == text && shownInTree(e); });
}

bool PresentationRig::clickElement(overlay::Element* e) {
  if (!e) return false;
  layout();
  const overlay::Rect& b = e->box();
  // Copied before the press, so the release lands on the same point whatever the press changes.
  const float x = b.x + b.w / 2, y = b.y + b.h / 2;
  ui->pointerDown(0, x, y);
  ui->pointerUp(0, x, y);
  tasks.runUntilIdle();
  layout();
  return true;
}

bool PresentationRig::click(const std::string& text) { return clickElement(find(text)); }

void PresentationRig::press(overlay::Element* e, int pointer) {
  layout();
  const overlay::Rect& b = e->box();
  ui->pointerDown(pointer, b.x + b.w / 2, b.y + b.h / 2);
}

void PresentationRig::release(overlay::Element* e, int pointer) {
  const overlay::Rect& b = e->box();
  ui->pointerUp(pointer, b.x + b.w / 2, b.y + b.h / 2);
}

void PresentationRig::driveToFinish(int laps) {
  race::DebugHandle& debug = *game->debug();
  debug.setLaps(laps);
  debug.skipCount();
  frames(2);
  debug.setAuto(true);
  // Gives up quietly after 400 steps, so a caller that depends on the finish must check the phase.
  for (int i = 0; i < 400 && game->state().phase != race::Phase::done; ++i) debug.sim(1);
}

void PresentationRig::waitForResults() {
  // At most 60 × 50 ms = 3 s, enough for the 1.6 s delay.
  for (int i = 0; i < 60 && !overlay->root().findByClass("results-card"); ++i) frame(50);
}

void PresentationRig::raceTrack(const std::string& trackName, int laps) {
  click(trackName);
  frames(2);
  driveToFinish(laps);
  waitForResults();
}

std::string deepText(const overlay::Element& e) {
  std::string text = e.text();
  for (const auto& c : e.children()) text += deepText(*c);
  return text;
}

std::vector<std::string> childTexts(const overlay::Element& e) {
  std::vector<std::string> out;
  for (const auto& c : e.children()) out.push_back(deepText(*c));
  return out;
}

}  // namespace ui::testing
