/*
 * Keeps one layer under the overlay root and swaps what it holds. The loading, menu, pause, help,
 * track and quit cards all pass through showCard, as does hiding, so the child, the layer's class,
 * the root's card mark and the listener stay in step. Until attach the game pointer is null, and
 * cards are built from empty saves and default bindings. The splash stands outside that layer and
 * has its own timer.
 */
#include "ui/screens/screen_view.h"

#include <cctype>

#include "platform/overlay/screen_contract.h"
#include "race/game.h"
#include "race/ghost_code.h"
#include "ui/screens/card_styles.h"
#include "ui/screens/menu_cards.h"

namespace ui {

using overlay::el;

ScreenView::ScreenView(overlay::Element& root, platform::TaskQueue& tasks, Portraits& portraits, bool coarsePointer)
    : tasks_(tasks), portraits_(portraits), coarse_(coarsePointer) {
  ui_ = &root.append(el("div", {.id = overlay::kScreensId, .cls = "hidden"}));
}

ScreenView::~ScreenView() {
  // The pending task captures this, so it must not outlive the view.
  if (splashTimer_) tasks_.cancel(splashTimer_);
}

void ScreenView::addSplash(overlay::Element& root) {
  if (splash_) return;
  // The logo box keeps the picture's proportions; without a picture it takes no height.
  auto logo = portraits_.logo();
  overlay::Style logoStyle;
  // Read here because the picture is moved into the element below; 400 by 100 gives a ratio of 4.
  if (logo) logoStyle.aspectRatio(static_cast<float>(logo->width()) / static_cast<float>(logo->height()));
  splash_ = &root.append(
      el("div", {.id = "splash"}, el("div", {.cls = "logo", .style = std::move(logoStyle), .image = std::move(logo)}),
         el("div", {.cls = "by", .spans = {{"a lumora game ", 0, {}}, {"by brindle", 0, "#5cbde0"}}})));
}

overlay::Element* ScreenView::card() const { return ui_->children().empty() ? nullptr : ui_->children().front().get(); }

void ScreenView::showCard(overlay::ElementPtr content, const std::string& cls) {
  ui_->clearChildren();
  ui_->scrollTo(0);  // a new card is shown from its top
  // Worked out before content is moved away.
  const bool up = content && cls != "hidden";
  if (content) ui_->append(std::move(content));
  ui_->setClasses(cls);
  if (overlay::Element* root = ui_->parent()) root->toggleClass(kCardUp, up);
  // Last, so the listener finds the new card and classes in place; it runs on hiding too.
  if (cardShown_) cardShown_();
}

void ScreenView::showTrackPick(bool trial) {
  static const race::GameSave kEmpty;
  static const race::VariantSave kNoVariants;
  showCard(trackPickCard(trial, game_ ? game_->save() : kEmpty, game_ ? game_->variantSave() : kNoVariants,
                         game_ ? game_->state().raceLaps : 3, game_ ? &game_->trialRecord() : nullptr,
                         game_ && trial ? game_->ghostNet().myCode() : std::string()));
  overlay::Element* field = card() ? card()->find("ghost-code") : nullptr;
  if (field && fields_) {
    // The friend raced now stands in the field until the player types another.
    const auto& chosen = game_->trialRecord().friendCode;
    if (chosen && friendField().value().empty()) friendField().setValue(race::printGhostCode(*chosen));
    friendField();  // made on first use
    // Each showing builds a new element, so the one lasting field is bound again and keeps its
    // text.
    fields_->bindField(*field, friendField_);
  }
}

overlay::TextField& ScreenView::friendField() {
  if (!friendField_) {
    // The c < 128 test comes first because std::isalnum is undefined beyond the unsigned char
    // range. Small letters map to capitals: 'r' - 'a' + 'A' is 'R'.
    friendField_ = std::make_shared<overlay::TextField>(overlay::TextField::Options{
        .maxLength = 24,
        .accept = [](char32_t c) { return c < 128 && (std::isalnum(static_cast<int>(c)) || c == '-' || c == ' '); },
        .mapChar = [](char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; },
        .placeholder = "RIDE-XXXXX-XXXXX"});
  }
  return *friendField_;
}

void ScreenView::showHelp() {
  static const race::InputBindings kDefaults;
  showCard(helpCard(helpControls(coarse_, game_ ? game_->settings().bindings : kDefaults, device_, keyCap_)));
}

void ScreenView::setDevice(DeviceInUse device) {
  device_ = device;
  const overlay::Element* up = card();
  // The class "how" tells the help card from the others, which a change of device leaves alone.
  if (up && up->hasClass("how")) showHelp();
}

void ScreenView::showLoading() { showCard(loadingCard()); }

void ScreenView::showMainMenu() {
  static const race::GameSave kEmpty;
  showCard(mainMenuCard(game_ ? game_->save() : kEmpty, portraits_, links_->menuBar(),
                        game_ && game_->variantSave().mirrorCupOn(), quitLink_));
}

void ScreenView::showPause() {
  showCard(
      pauseCard(game_ && game_->state().gp.has_value(), game_ ? game_->state().reconnect : std::vector<std::string>{}),
      "menu dim");
}

void ScreenView::showQuitCup() { showCard(quitCupCard(), "menu dim"); }

void ScreenView::hideOverlay() {
  // Counted before showCard, so a listener called from there already reads the new number.
  ++hidden_;
  showCard(nullptr, "hidden");
}

void ScreenView::removeSplash() {
  // A call while the timer runs must not start a second removal.
  if (!splash_ || splashTimer_) return;
  splash_->addClass("out");
  splashTimer_ = tasks_.after(kSplashRemoveMs, [this] {
    // Zero means no timer is pending, so the destructor then has nothing to cancel.
    splashTimer_ = 0;
    if (splash_ && splash_->parent()) splash_->parent()->remove(*splash_);
    splash_ = nullptr;
  });
}

}  // namespace ui
