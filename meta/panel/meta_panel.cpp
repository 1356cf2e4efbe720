// Start-up, the running season, the effect in force, opening and closing the panel, the frame
// work and the painting pass. The actions are in panel_actions.cpp, the key, toasts, notice and
// sharing in panel_services.cpp.
#include "meta/panel/meta_panel.h"

#include <charconv>

#include "meta/looks/catalogue.h"
#include "meta/looks/effect_choice.h"
#include "meta/looks/swatch.h"
#include "meta/model/builtin_calendar.h"
#include "meta/model/day_key.h"
#include "meta/model/debug_mode.h"
#include "meta/model/identity.h"
#include "meta/model/reward_track.h"
#include "meta/model/season_points.h"
#include "meta/panel/panel_views.h"
#include "platform/canvas/canvas.h"
#include "platform/overlay/screen_contract.h"

namespace meta {

using overlay::el;

namespace {

// Room the panel box leaves around itself, and its padding and border, in layout pixels.
constexpr float kBoxMargin = 12;
constexpr float kBoxInset = 16 + 2;
constexpr float kNarrowBox = 460;
constexpr float kWideBox = 620;

std::string swatchKey(bool ofSeason, const std::string& id, int size) {
  return (ofSeason ? "season " : "look ") + id + " " + std::to_string(size);
}

}  // namespace

MetaPanel::MetaPanel(PanelDeps deps) : deps_(std::move(deps)), toasts_(deps_.layer, deps_.tasks) {
  if (deps_.store)
    writer_ = std::make_unique<platform::StoreWorker>(
        *deps_.store, [&tasks = deps_.tasks](platform::StoreWorker::Continuation fn) { tasks.post(std::move(fn)); });
}

MetaPanel::~MetaPanel() {
  keyMenu_.reset();  // its element goes from the layer while the layer is still there
  for (auto id : timers_) deps_.tasks.cancel(id);
  // The store queues its last write on the worker, which finishes its queue before it goes.
  syncer_.reset();
  store.reset();
  writer_.reset();
}

void MetaPanel::init(MetaInit init) {
  if (initialised_) return;
  initialised_ = true;
  h = std::move(init);
  platform::KeyValueStore* kv = deps_.store;
  if (kv) {
    store = std::make_unique<PlayerStore>(*kv, h.game, h.addCoins, writer_.get());
    store->setCatalogue([this](std::string_view id) { return findLook(items, id); });
    debug_ = meta::debugMode(*kv);
  }
  root = &deps_.layer.append(el("div", {.id = "lm", .cls = "lm-hidden", .attrs = {{"data-lm", "close"}}}));
  if (store)
    store->onUnsaved([this] {
      if (unsavedTold_) return;
      unsavedTold_ = true;
      toast(kUnsavedToast);
    });
  if (kv && deps_.http) {
    calendar_ = std::make_unique<CalendarSource>(
        *kv, *deps_.http, deps_.serverBase, [this] { return now(); }, writer_.get());
    file = calendar_->initial();
    syncer_ = std::make_unique<MetaSync>(*kv, *deps_.http, deps_.serverBase,
                                         MetaSync::Hooks{[this] { reapplyLooks(); },
                                                         [this] {
                                                           if (isOpen()) open(tab);
                                                         }},
                                         writer_.get());
    syncer_->setStore(store.get());
  } else {
    file = builtinCalendar();
  }
  refreshSeason();
  reapplyLooks();
  fx = std::make_unique<ParticleOverlay>(deps_.clock, deps_.reducedMotion);
  fx->size(static_cast<int>(deps_.overlay.width()), static_cast<int>(deps_.overlay.height()));
  applyFx();
  listen();
  if (kv && hasKey(*kv)) timers_.push_back(deps_.tasks.after(kFirstSyncMs, [this] { sync({}); }));
  if (debug_) return;
  if (calendar_)
    calendar_->refresh(file, [this](SeasonCalendar newer) {
      file = std::move(newer);
      refreshSeason();
      applyFx();
    });
  if (deps_.updateCheck)
    timers_.push_back(deps_.tasks.after(kUpdateCheckMs, [this, alive = std::weak_ptr<bool>(alive_)] {
      deps_.updateCheck([this](const std::string& text) { notice(text); },
                        [this](const std::string& text) { toast(text); },
                        [this, alive](std::string status) {
                          if (!alive.expired()) updateStatus = std::move(status);
                        });
    }));
}

void MetaPanel::listen() {
  deps_.overlay.clicks().on({"data-lm"}, [this](overlay::Element& target, const std::string&) { onClick(target); });
}

void MetaPanel::refreshSeason() {
  season = activeSeason(file, now());
  items = buildCatalogue(h.slots, file.seasons);
  swatches_.clear();
  track = season ? buildTiers(*season, h.slots, h.coinName) : std::vector<RewardTier>{};
  if (season) colors = season->palette;
}

const Look* MetaPanel::item(const std::string& id) const { return findLook(items, id); }

bool MetaPanel::ownsLook(std::string_view id) const { return store && store->owns(id); }

void MetaPanel::setReducedMotion(bool reduced) {
  deps_.reducedMotion = reduced;
  if (fx) fx->setReduceMotion(reduced);
}

void MetaPanel::applyFx() {
  if (!fx) return;
  const EffectChoice choice = effectInForce(
      store ? store->s.fx : std::string("auto"), [this](std::string_view id) { return ownsLook(id); }, items,
      file.seasons, season ? static_cast<const SeasonDef*>(&*season) : nullptr);
  fx->set(choice.kind, choice.palette, choice.gold);
}

void MetaPanel::reapplyLooks() {
  if (!store || !h.apply) return;
  for (const auto& [slot, look] : store->equippedLooks()) h.apply(slot, look);
}

void MetaPanel::points(double n) {
  if (awardSeasonPoints(store.get(), season, track, n))
    toast(season->name + " reward ready! Open the season to claim it.");
}

void MetaPanel::autoDaily() {
  if (!debug_ && store && store->dailyReady(now()) && !isOpen()) open("daily");
}

overlay::ElementPtr MetaPanel::menuBar() {
  auto bar = menuBarView(*this);
  paintSwatches(*bar);
  return bar;
}

bool MetaPanel::isOpen() const { return root && root->hasClass("lm-open"); }

overlay::Element* MetaPanel::view() const {
  return isOpen() && !root->children().empty() ? root->children().front().get() : nullptr;
}

std::int64_t MetaPanel::now() const { return pinnedNow_ ? *pinnedNow_ : deps_.clock.wallMs(); }

bool MetaPanel::setNow(const std::string& key) {
  const auto t = localNoon(key);
  if (!t) return false;
  pinnedNow_ = t;
  refreshSeason();
  applyFx();
  return true;
}

void MetaPanel::open(const std::string& view) {
  if (!root || !store) return;
  if (!isOpen() && h.onOpen) h.onOpen();
  tab = view;
  root->setClasses("lm-open");
  const float boxWidth = std::min(deps_.overlay.width() - 2 * kBoxMargin, kWideBox);
  if (view == "daily")
    showView(dailyView(*this), false);
  else if (view == "season")
    showView(seasonView(*this), season.has_value());
  else
    showView(shopView(*this, boxWidth - 2 * kBoxInset), true);
}

void MetaPanel::showView(overlay::ElementPtr content, bool wide) {
  if (keyMenu_) keyMenu_->close();
  root->clearChildren();
  // The box carries an empty action, so that clicks inside it never reach the backdrop's `close`.
  auto box = el("div", {.cls = wide ? "lm-box lm-wide" : "lm-box", .attrs = {{"data-lm", ""}}}, std::move(content));
  box->setStyle(overlay::Style().maxHeight(std::max(0.0f, deps_.overlay.height() - 2 * kBoxMargin)));
  overlay::Element& shown = root->append(std::move(box));
  if (overlay::Element* field = shown.find("lm-keyin")) deps_.overlay.bindField(*field, keyField());
  paintSwatches(shown);
}

void MetaPanel::close() {
  if (keyMenu_) keyMenu_->close();
  if (!root) return;
  root->setClasses("lm-hidden");
  root->clearChildren();
  // The shop's swatches are painted again on its next visit (its longest tab, 38 cards, in about
  // 16 ms) rather than kept: about 3 MiB for all its cards, for a view that stays closed most of
  // the time.
  // Swatches shown elsewhere stay with their elements.
  swatches_.clear();
  if (h.onClose) h.onClose();
}

void MetaPanel::frame(double nowMs) {
  if (!screensUi_) screensUi_ = deps_.overlay.root().find(overlay::kScreensId);
  if (screensUi_) {
    const std::uint64_t card = screensUi_->children().empty() ? 0 : screensUi_->children().front()->uid();
    if (card != lastCard_) {
      lastCard_ = card;
      needPaint_ = true;
    }
  }
  if (needPaint_) paint();
  if (fx) {
    const int w = static_cast<int>(deps_.overlay.width()), hgt = static_cast<int>(deps_.overlay.height());
    if (w != fx->width() || hgt != fx->height()) fx->size(w, hgt);
    fx->frame(nowMs);
  }
  if (notice_)
    if (overlay::Element* spin = notice_->findByClass("lm-spin")) spin->contentChanged();
}

void MetaPanel::viewVisible(bool visible) {
  if (fx) fx->setViewVisible(visible);
  if (!visible && deps_.store && hasKey(*deps_.store) && syncer_ && syncer_->dirty()) {
    SyncOptions options;
    options.keepalive = true;
    sync(options);
  }
}

void MetaPanel::sync(const SyncOptions& options, std::function<void(SyncResult)> done) {
  if (!syncer_ || !store) {
    if (done) done(SyncResult::offline);
    return;
  }
  syncer_->sync(options, std::move(done));
}

// The painting pass: end screens first, then every swatch not yet painted.
void MetaPanel::paint() {
  needPaint_ = false;
  decorateEndScreens();
  paintSwatches(deps_.overlay.root());
}

void MetaPanel::paintSwatches(overlay::Element& from) {
  const auto pending = from.findAll([](const overlay::Element& e) {
    return (e.hasAttr(kSwatchLookAttr) || e.hasAttr(kSwatchSeasonAttr)) && !e.hasAttr("data-painted");
  });
  for (overlay::Element* e : pending) {
    e->setAttr("data-painted", "1");
    int size = 0;
    const std::string declared = e->attr("data-size");
    std::from_chars(declared.data(), declared.data() + declared.size(), size);
    const bool ofSeason = e->hasAttr(kSwatchSeasonAttr);
    if (auto image = swatchImage(ofSeason, e->attr(ofSeason ? kSwatchSeasonAttr : kSwatchLookAttr), size))
      e->setImage(std::move(image));
  }
}

std::shared_ptr<const overlay::Image> MetaPanel::swatchImage(bool ofSeason, const std::string& id, int size) {
  if (size <= 0) return nullptr;
  const std::string key = swatchKey(ofSeason, id, size);
  if (const auto it = swatches_.find(key); it != swatches_.end()) return it->second;
  const Palette* palette = nullptr;
  std::string motif, style;
  if (ofSeason) {
    for (const SeasonDef& s : file.seasons)
      if (s.id == id) palette = &s.palette, motif = s.motif, style = "season";
  } else if (const Look* look = item(id)) {
    palette = &look->palette, motif = look->motif, style = look->style;
  }
  if (!palette) return nullptr;
  const auto surface = paintSwatch(size, size, deps_.devicePixelRatio, *palette, motif, style);
  return swatches_[key] = overlay::Image::fromRgba(surface->width(), surface->height(), surface->rgba());
}

// skidlark's end screens are the lists of finishers inside the race result card and the cup
// standings card. They hold no heading, score or row of their own, so the generic share button
// would boast of an empty heading; the race card already carries its own share button after a
// win, and a lost race is nothing to boast of. The lists are therefore only marked as handled,
// and the block of links to the maker's other games comes through `moreGames` on the race card.
void MetaPanel::decorateEndScreens() {
  const auto screens = deps_.overlay.root().findAll(
      [](const overlay::Element& e) { return e.hasClass(overlay::kFinishersClass) && !e.hasAttr("data-lm-more"); });
  for (overlay::Element* e : screens) e->setAttr("data-lm-more", "1");
}

}  // namespace meta
