/*
 * Builds the HUD, screens, results and action handlers onto one overlay and shares pointer input
 * among them. A press goes first to a touch-pad button, then to the item button, and otherwise to
 * the overlay, which follows one pointer at a time. Pad holds are kept per pointer, so several
 * fingers can hold buttons at once. The game arrives later through `attach`, and until then no
 * input reaches it.
 */
#include "ui/screens/presentation.h"

#include "race/game.h"
#include "ui/hud/hud_styles.h"
#include "ui/screens/card_styles.h"
#include "ui/screens/options_styles.h"
#include "ui/screens/party_styles.h"

namespace ui {

namespace {

// The hit may be a child inside a button, so the search climbs to the nearest element with the
// attribute; no hit gives null.
overlay::Element* withAttr(overlay::Element* e, const char* name) {
  return e ? e->closest([name](const overlay::Element& x) { return x.hasAttr(name); }) : nullptr;
}

}  // namespace

// Members are built in the header's declaration order and later ones take references to earlier
// ones, as `results_` does to `screens_` and `hud_`, so that order must hold. The splash is
// appended last, after the meta layer, to lie on top.
Presentation::Presentation(PresentationDeps deps)
    : overlay_(deps.overlay),
      clock_(deps.clock),
      portraits_(std::move(deps.content)),
      hud_(overlay_.root(), deps.tasks, deps.coarsePointer),
      screens_(overlay_.root(), deps.tasks, portraits_, deps.coarsePointer),
      metaLayer_(&overlay_.root().append(overlay::el("div", {.id = "meta"}))),
      results_(screens_, hud_, deps.tasks, portraits_),
      actions_(screens_, results_, std::move(deps.quit)),
      options_(screens_),
      party_(screens_, portraits_) {
  overlay_.setWidthClass(kNarrow, kNarrowWindow);
  screens_.setQuitLink(actions_.canQuit());
  screens_.bindFields(overlay_);
  // Composited on its own, so that the seasonal effect can be drawn between the screens and it.
  metaLayer_->setStyle(overlay::Style()
                           .absolute()
                           .left(0)
                           .top(0)
                           .width(overlay::pct(100))
                           .height(overlay::pct(100))
                           .passThrough()
                           .layer(true));
  screens_.addSplash(overlay_.root());
  actions_.install(overlay_.clicks());
  actions_.setOptions(&options_);
  options_.install(overlay_.clicks());
  actions_.setParty(&party_);
  party_.install(overlay_.clicks());
  // Going through the action sets `pickParty_`, without which the chosen track would start an
  // ordinary race.
  party_.chooseTrack = [this] { actions_.act("partypick"); };
  overlay_.clicks().on({"data-hud"}, [this](overlay::Element& target, const std::string&) {
    if (game_ && target.attr("data-hud") == "pause") game_->pauseButton();
  });
}

Presentation::~Presentation() = default;

void Presentation::addStyles(overlay::Stylesheet& sheet) {
  addHudStyles(sheet);
  addCardStyles(sheet);
  addOptionsStyles(sheet);
  addPartyStyles(sheet);
}

race::GameHooks Presentation::hooks() {
  race::GameHooks h;
  h.screens = &screens_;
  h.hud = &hud_;
  h.results = &results_;
  return h;
}

void Presentation::attach(race::Game& game) {
  game_ = &game;
  hud_.attach(game);
  screens_.attach(game);
  actions_.attach(game);
  options_.attach(game);
  party_.attach(game);
}

void Presentation::settleLayout() {
  if (clock_) overlay_.update(clock_->monotonicMs() / 1000.0);
}

void Presentation::pointerDown(int id, float x, float y) {
  settleLayout();
  overlay::Element* hit = overlay_.hitTest(x, y);
  if (overlay::Element* pad = withAttr(hit, "data-pad")) {
    const std::string button = pad->attr("data-pad");
    // The map holds one button per pointer, so an older hold is released before it is overwritten;
    // otherwise that button would stay pressed.
    releasePad(id);
    heldPad_[id] = button;
    hud_.setPadHeld(button, true);
    if (game_) game_->padButton(button, true);
    return;
  }
  // The item button acts on the press itself, and returning here keeps the overlay from also
  // seeing a click.
  if (overlay::Element* b = withAttr(hit, "data-hud"); b && b->attr("data-hud") == "item") {
    if (game_) {
      game_->sound().unlock();
      game_->itemButton();
    }
    return;
  }
  if (overlayPointer_ >= 0) return;  // one pointer at a time drives clicks
  overlayPointer_ = id;
  overlay_.pointerDown(x, y);
}

void Presentation::pointerMove(int id, float x, float y) {
  const auto held = heldPad_.find(id);
  if (held == heldPad_.end()) return;
  settleLayout();
  overlay::Element* pad = withAttr(overlay_.hitTest(x, y), "data-pad");
  // Sliding onto another button, or back onto this one, presses nothing until a new `pointerDown`.
  if (!pad || pad->attr("data-pad") != held->second) releasePad(id);  // the pointer left the button
}

void Presentation::pointerUp(int id, float x, float y) {
  releasePad(id);
  if (id != overlayPointer_) return;
  overlayPointer_ = -1;
  settleLayout();
  overlay_.pointerUp(x, y);
}

void Presentation::pointerCancel(int id) {
  releasePad(id);
  if (id != overlayPointer_) return;
  overlayPointer_ = -1;
  overlay_.pointerCancel();
}

void Presentation::releasePad(int id) {
  const auto held = heldPad_.find(id);
  if (held == heldPad_.end()) return;
  const std::string button = held->second;
  // Erased before the search so that this pointer does not count as another holder. With pointers
  // 1 and 2 on one button, lifting 1 finds 2 and stops; lifting 2 then sends the release.
  heldPad_.erase(held);
  for (const auto& [other, name] : heldPad_) {
    if (name == button) return;  // another finger still holds it
  }
  hud_.setPadHeld(button, false);
  if (game_) game_->padButton(button, false);
}

void Presentation::releaseAll() {
  while (!heldPad_.empty()) releasePad(heldPad_.begin()->first);
  if (overlayPointer_ >= 0) pointerCancel(overlayPointer_);
}

}  // namespace ui
