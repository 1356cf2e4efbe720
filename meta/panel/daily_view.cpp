// The daily gift view: seven day cells, the gift of the day and the way to the shop.
#include "meta/model/reward_track.h"
#include "meta/panel/controls.h"
#include "meta/panel/meta_panel.h"
#include "meta/panel/panel_views.h"

namespace meta {

using overlay::el;
using overlay::ElementPtr;

ElementPtr dailyView(const MetaPanel& panel) {
  const PlayerStore& store = *panel.store;
  const bool ready = store.dailyReady(panel.now());
  const int step = store.s.daily.step;
  // The gift to take now when ready, else the one taken last.
  const int r = ready ? step : (step + 6) % 7;
  auto days = el("div", {.cls = "lm-days"});
  for (int k = 1; k <= 7; ++k) {
    const int i = k - 1;
    std::string cls = k == 7 ? "lm-day big" : "lm-day";
    if (i < r || (!ready && i == r)) cls += " done";
    if (ready && i == r) cls += " now";
    days->append(el("div", {.cls = cls}, el("div", {.text = "Day " + std::to_string(k)}),
                    rewardChip(panel, Reward::ofGems(kDailyGifts[static_cast<std::size_t>(i)]))));
  }
  return el("div", {.cls = "lm-view daily"}, viewHead("Daily gift", store.s.gems),
            sub("A gift every day you play. Day 7 is the big one, then the week starts again."), std::move(days),
            ready ? cta("Claim today's gift", "take-daily")
                  : el("p", {.cls = "lm-done", .text = "Claimed today. Come back tomorrow!"}),
            link("Spend gems in the shop", "shop"));
}

}  // namespace meta
