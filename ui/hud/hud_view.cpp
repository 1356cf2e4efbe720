/*
 * Builds the HUD's elements once, keeps raw pointers to them and from then on changes only their
 * texts, classes and hidden flags. The constructor leaves the race parts hidden; `showRaceHud`
 * reveals what the layout asks for, `refreshHud` copies the attached game's state into them, and
 * `hideRaceHud` puts them away. The countdown and the toasts share one element and one timer, so
 * each call that writes it must settle the pending timer too.
 */
#include "ui/hud/hud_view.h"

#include <algorithm>
#include <cmath>

#include "race/game.h"
#include "race/items.h"
#include "ui/hud/element_build.h"
#include "ui/hud/hud_styles.h"
#include "ui/hud/race_text.h"
#include "ui/hud/speed_lines.h"

namespace ui {

namespace {

// Name and label of each pad button. The name is both the element's id and its `data-pad` value,
// by which `setPadHeld` and `releasePad` find the button again.
constexpr const char* kPadButtons[][2] = {{"left", "◀"}, {"right", "▶"}, {"brake", "BRAKE"}, {"drift", "DRIFT"}};

// Compares by text, not by pointer, and switches off the listed classes that differ from `on`:
// with "c2", c0, c1 and c3 go and c2 stays.
void setClassOnly(overlay::Element& e, std::initializer_list<const char*> all, const char* on) {
  for (const char* c : all) e.toggleClass(c, std::string_view(c) == on);
}

}  // namespace

HudView::HudView(overlay::Element& root, platform::TaskQueue& tasks, bool coarsePointer)
    : tasks_(tasks), coarse_(coarsePointer) {
  build(root);
}

// A pending toast task holds `this`, so it must not outlive the view. The task queue in turn has
// to outlive it.
HudView::~HudView() { cancelToast(); }

void HudView::build(overlay::Element& root) {
  lines_ = &addNamed(root, "lines");
  lines_->setPaint(paintSpeedLines);

  hud_ = &addNamed(root, "hud");
  pos_ = &addNamed(*hud_, "pos");
  posN_ = &addChild(*pos_, "n", "1");
  posSuf_ = &addChild(*pos_, "suf", "st");
  posOf_ = &addChild(*pos_, "of", "/5");
  lap_ = &addNamed(*hud_, "lap", "pill");
  addChild(*lap_, "cap", "LAP");
  lapN_ = &addChild(*lap_, "n", "1");
  lapOf_ = &addChild(*lap_, "of", "/3");
  mini_ = &addNamed(*hud_, "mini");
  // The element gets the map image once; later drawing repaints that same image.
  mini_->setImage(minimap_.image());
  shield_ = &addNamed(*hud_, "shield", {}, "🛡️");
  time_ = &addNamed(*hud_, "time", "pill", formatTime(0));
  spd_ = &addNamed(*hud_, "spd", "pill");
  spdN_ = &addChild(*spd_, "n", "0");
  addChild(*spd_, "cap", "km/h").patchStyle(overlay::Style().margin({0, 0, 0, 6}));
  charge_ = &addNamed(*hud_, "charge", "charge c0");
  addChild(*charge_, "fill");
  boost_ = &addNamed(*hud_, "boost", {}, "BOOST!");
  ghost_ = &addNamed(*hud_, "ghost", "pill");
  ghostCap_ = &addChild(*ghost_, "cap");
  ghostGap_ = &addChild(*ghost_, "gap");
  ghost_->setHidden(true);
  hud_->setHidden(true);

  count_ = &addNamed(root, "count");

  pad_ = &addNamed(root, "pad");
  overlay::Element& steer = addNamed(*pad_, "steer");
  overlay::Element& acts = addNamed(*pad_, "acts");
  for (const auto& [name, label] : kPadButtons) {
    // Left and right go to the steering group, the other names to the actions group.
    overlay::Element& group = std::string_view(name) == "left" || std::string_view(name) == "right" ? steer : acts;
    overlay::Element& b = addNamed(group, name, "padbtn", label, "button");
    b.setAttr("data-pad", name);
  }
  pad_->setHidden(true);

  item_ = &addNamed(root, "item", coarse_ ? "" : "fine", {}, "button");
  item_->setAttr("data-hud", "item");
  item_->setHidden(true);
  pause_ = &addNamed(root, "pause", {}, "❚❚", "button");
  pause_->setAttr("data-hud", "pause");
  pause_->setHidden(true);
}

// Searches by id and gives null for an unknown name. Inner parts such as the lap number are not in
// the list.
overlay::Element* HudView::element(std::string_view name) const {
  for (overlay::Element* e :
       {lines_, hud_, pos_, lap_, time_, spd_, charge_, boost_, shield_, mini_, count_, pad_, item_, pause_, ghost_}) {
    if (e->id() == name) return e;
  }
  return nullptr;
}

void HudView::showRaceHud(const race::RaceHudLayout& layout) {
  hud_->setHidden(false);
  // The class sits on the overlay root so that rules for elements outside the HUD, such as a
  // card's padding, can depend on it.
  if (overlay::Element* root = hud_->parent()) root->addClass(kHudUp);
  pad_->setHidden(!layout.touchPad);
  pause_->setHidden(!layout.pauseButton);
  item_->setHidden(!layout.itemButton);
  pos_->setHidden(!layout.position);
  hud_->toggleClass("padded", layout.touchPad);
  hud_->toggleClass("pausing", layout.pauseButton);
  // A pad that is hidden while a button is down must not come back with that button still marked
  // as held.
  if (!layout.touchPad) releasePad();
  // Wipes the last race's gap and colour. The next refresh shows the pill again if the game has an
  // opponent ghost.
  ghost_->setHidden(true);
  ghostGap_->setText("");
  ghost_->removeClass("ahead");
  ghost_->removeClass("behind");
}

// Leaves the count element and the speed lines alone; those have their own calls.
void HudView::hideRaceHud() {
  hud_->setHidden(true);
  if (overlay::Element* root = hud_->parent()) root->removeClass(kHudUp);
  pad_->setHidden(true);
  item_->setHidden(true);
  pause_->setHidden(true);
  hud_->removeClass("padded");
  hud_->removeClass("pausing");
  releasePad();
}

// Does nothing before `attach` or without a player. `refreshPosition` and `writeItem` use the
// player unchecked and rely on this test.
void HudView::refreshHud() {
  if (!game_ || !game_->player()) return;
  const race::GameState& g = game_->state();
  const race::Kart& k = *game_->player();

  // Turns laps done into the lap being driven, kept within 1 and the race's length: of 3 laps, 0
  // done reads 1, 2 done reads 3, and 3 done still reads 3.
  lapN_->setText(std::to_string(std::min(g.raceLaps, std::max(1, k.laps + 1))));
  lapOf_->setText("/" + std::to_string(g.raceLaps));
  // The clock stops at the player's finish and shows the time the race took them.
  time_->setText(formatTime(k.finished ? k.finishT : g.raceT));
  // Negative speed reads 0; a speed of 25 reads 80.
  spdN_->setText(std::to_string(static_cast<long>(std::lround(std::max(0.0f, k.speed) * 3.2))));
  if (g.mode != race::Mode::trial) refreshPosition();

  static constexpr const char* kCharges[] = {"c0", "c1", "c2", "c3"};
  // The clamp keeps the index inside the four class names.
  const int charge = std::clamp(k.charge(), 0, 3);
  setClassOnly(*charge_, {"c0", "c1", "c2", "c3"}, kCharges[charge]);
  boost_->toggleClass("on", k.boostT > 0.05f);
  writeItem();
  shield_->toggleClass("on", k.shield > 0);
  const bool ghost = game_->opponentGhost() != nullptr;
  ghost_->setHidden(!ghost);
  if (ghost && ghostCap_->text() != game_->opponentLabel()) ghostCap_->setText(game_->opponentLabel());
  drawMinimap();
}

// The place is the player's index in the standings plus one: index 2 of 5 karts reads "3", "rd",
// "/5".
void HudView::refreshPosition() {
  const auto ranking = game_->standings();
  const auto it = std::find(ranking.begin(), ranking.end(), game_->player());
  const int n = static_cast<int>(it - ranking.begin()) + 1;
  posN_->setText(std::to_string(n));
  posSuf_->setText(ordinalSuffix(n));
  posOf_->setText("/" + std::to_string(ranking.size()));
}

void HudView::writeItem() {
  const auto& held = game_->player()->item;
  item_->setText(held ? race::itemIcon(*held) : std::string_view());
  item_->toggleClass("full", held.has_value());
}

void HudView::buildMinimap(const world::Track& track) {
  minimap_.buildMinimap(track);
  // Remembered by address, so a track altered in place needs an explicit call to redraw its
  // outline.
  outlineFor_ = &track;
}

void HudView::drawMinimap() {
  const world::Track* track = game_ ? game_->track() : nullptr;
  if (!track) return;
  if (track != outlineFor_) buildMinimap(*track);
  // The vector is a member so that its storage is reused from one refresh to the next.
  rivalDots_.clear();
  for (const race::Kart* rival : game_->rivals()) rivalDots_.push_back(rival->pos);
  // `drawMinimap` is public and can run without the check in `refreshHud`, hence the null test
  // here.
  const glm::vec3* player = game_->player() ? &game_->player()->pos : nullptr;
  minimap_.drawMinimap(rivalDots_, player);
  // The image object is still the same one, so the element has to be told that its pixels changed.
  mini_->contentChanged();
}

void HudView::showCount(const std::string& text) {
  // Without this, the timer of an earlier toast would take the new count off the screen.
  cancelToast();
  count_->setText(text);
  count_->addClass("show");
  count_->removeClass("small");
}

void HudView::hideCount() {
  cancelToast();
  count_->removeClass("show");
  count_->removeClass("small");
}

// A toast carries the "show" class as well, so its text is returned too while it is up.
std::string HudView::countText() const { return count_->hasClass("show") ? count_->text() : std::string(); }

void HudView::raceToast(const std::string& text) {
  count_->setText(text);
  count_->addClass("show");
  count_->addClass("small");
  // Drops the previous toast's timer, so a second toast gets its full time instead of ending with
  // the first.
  cancelToast();
  toastTimer_ = tasks_.after(kToastMs, [this] {
    // The timer has fired, so its id is forgotten before a later `cancelToast` could use it.
    toastTimer_ = 0;
    count_->removeClass("show");
    count_->removeClass("small");
  });
}

void HudView::cancelToast() {
  if (toastTimer_) tasks_.cancel(toastTimer_);
  toastTimer_ = 0;
}

void HudView::setSpeedLines(bool on) { lines_->toggleClass("on", on); }

void HudView::ghostGap(double seconds) {
  const std::string text = gapText(seconds);
  ghostGap_->setText(text);
  // The class follows the rounded text, not the number: a gap of 0.003 reads "±0.00" and gets
  // neither class. The minus must be the same character that `gapText` writes.
  ghost_->toggleClass("ahead", text.starts_with("−"));
  ghost_->toggleClass("behind", text.starts_with("+"));
}

void HudView::setPadHeld(const std::string& button, bool held) {
  if (overlay::Element* b = pad_->findByAttr("data-pad", button)) b->toggleClass("on", held);
}

// Returns the names that were held, in table order, so the caller can release them in the game; a
// second call returns none.
std::vector<std::string> HudView::releasePad() {
  std::vector<std::string> released;
  for (const auto& [name, label] : kPadButtons) {
    overlay::Element* b = pad_->findByAttr("data-pad", name);
    if (b && b->hasClass("on")) {
      b->removeClass("on");
      released.emplace_back(name);
    }
  }
  return released;
}

}  // namespace ui
