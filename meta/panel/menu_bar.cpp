// The bar in the game's main menu and the head every view of the panel starts with.
#include "meta/model/day_key.h"
#include "meta/panel/controls.h"
#include "meta/panel/meta_panel.h"
#include "meta/panel/panel_views.h"

namespace meta {

using overlay::el;
using overlay::ElementPtr;

namespace {

// Reads `panel.season` and `panel.store` without testing either, so it may be called only once
// both are known to exist; `menuBarView` does that.
ElementPtr seasonButton(const MetaPanel& panel) {
  const ActiveSeason& s = *panel.season;
  auto button =
      withAction(el("button", {.cls = "lm-season"}, seasonEmblem(s.id, 44),
                    el("div", {.cls = "lm-seasontext"}, el("div", {.cls = "lm-name", .text = s.name}),
                       el("div", {.cls = "lm-small", .text = s.tagline + " · " + daysText(s.daysLeft) + " left"}))),
                 "season");
  button->setStyle(overlay::Style().gradient(
      overlay::linearGradient(135, {{0, s.palette.base.c_str()}, {1, s.palette.deep.c_str()}})));
  // This is the list `claimAll` walks, so the badge counts what that action would try to claim:
  // three entries show "3", an empty list shows no badge.
  const auto claimable = panel.store->claimable(s.key, panel.track);
  if (!claimable.empty()) button->append(el("div", {.cls = "lm-badge", .text = std::to_string(claimable.size())}));
  return button;
}

}  // namespace

ElementPtr menuBarView(const MetaPanel& panel) {
  if (!panel.store) return el("div", {.cls = "lm-bar"});
  // Readiness is judged by `panel.now()`, so a day pinned through `setNow` moves the dot and the
  // `ready` class too.
  const bool ready = panel.store->dailyReady(panel.now());
  auto daily = withAction(
      el("button", {.cls = ready ? "lm-btn ready" : "lm-btn"}, giftIcon(), el("span", {.text = "Daily gift"})),
      "daily");
  if (ready) daily->append(el("div", {.cls = "lm-dot"}));
  auto shop = withAction(el("button", {.cls = "lm-btn"}, bagIcon(), el("span", {.text = "Shop"})), "shop");
  return el("div", {.cls = "lm-bar"}, panel.season ? seasonButton(panel) : nullptr,
            el("div", {.cls = "lm-row"}, std::move(daily), std::move(shop), gemCounter(panel.store->s.gems)));
}

// The balance is a plain number fixed when the head is built. A later change of gems shows only
// once the view is built again, which is why the actions end in `open`.
ElementPtr viewHead(const std::string& title, std::int64_t gems) {
  auto close = withAction(el("button", {.cls = "lm-x", .text = "×", .attrs = {{"aria-label", "Close"}}}), "close");
  return el("div", {.cls = "lm-head"}, el("h2", {.cls = "lm-title", .text = title}), gemCounter(gems),
            std::move(close));
}

}  // namespace meta
