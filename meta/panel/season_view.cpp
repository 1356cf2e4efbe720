// The season view: the hero with the season's emblem and progress, the ten-tier reward track in
// its free and gold columns with their "Claim" buttons, and the next event.
#include <algorithm>
#include <cmath>

#include "meta/panel/controls.h"
#include "meta/panel/meta_panel.h"
#include "meta/panel/panel_views.h"

namespace meta {

using overlay::el;
using overlay::ElementPtr;

namespace {

// The heading of the gold column.
constexpr const char* kGoldHeading = "Gold";

// `k` counts tiers from 0, as the claimed lists in the player's progress do.
bool holds(const std::vector<int>& list, int k) { return std::find(list.begin(), list.end(), k) != list.end(); }

ElementPtr hero(const MetaPanel& panel, const ActiveSeason& s, std::int64_t pts) {
  // The last tier's points stand for a full bar, so the track has to be in rising order. An empty
  // track or a last tier at 0 gives 1, which keeps the division below valid.
  const double top = panel.track.empty() ? 1.0 : std::max(1, panel.track.back().pts);
  // 350 points of 1000 give 0.35 and a 35% bar; 1200 of 1000 are held at 100%.
  const double fraction = std::min(1.0, static_cast<double>(pts) / top);
  auto fill = el("div", {.cls = "lm-bar-fill"});
  fill->setStyle(overlay::Style()
                     .width(overlay::pct(static_cast<float>(std::round(fraction * 100))))
                     .gradient(overlay::linearGradient(90, {{0, panel.colors.accent.c_str()}, {1, "#ffd166"}})));
  return el(
      "div", {.cls = "lm-hero"}, seasonEmblem(s.id, 88),
      el("div", {.cls = "lm-heroinfo"}, el("div", {.cls = "lm-tag", .text = s.tagline}),
         el("div", {.cls = "lm-small", .text = daysText(s.daysLeft) + " left · " + thousands(pts) + " season points"}),
         el("div", {.cls = "lm-bar-track"}, std::move(fill)),
         el("div", {.cls = "lm-small lm-muted",
                    .text = "Play " + panel.h.title +
                            " to earn points: finish games and levels, and claim your daily gift."})));
}

ElementPtr cell(const MetaPanel& panel, const std::optional<Reward>& reward, bool gold, int k, bool reached,
                bool claimed) {
  // A tier without a gold reward still needs an element here, or the grid would move the following
  // cells up by one column.
  if (!reward) return el("div", {.cls = "lm-empty"});
  std::string cls = gold ? "lm-cell gold" : "lm-cell";
  if (claimed) cls += " claimed";
  auto box = el("div", {.cls = cls}, rewardChip(panel, *reward));
  // Claimed is tested before reached, so a reward already taken shows its tick and no button.
  if (claimed)
    box->append(tickIcon());
  else if (reached)
    box->append(mini("Claim", "claim", std::to_string(k) + (gold ? ":p" : ":f")));
  // The button's argument joins the tier's index and its column: "3:p" is the gold reward of the
  // row numbered 4, "3:f" the free one.
  return box;
}

}  // namespace

ElementPtr seasonView(const MetaPanel& panel) {
  // The store is used without a test, so this view may be built only when the panel has one.
  PlayerStore& store = *panel.store;
  if (!panel.season)
    return el("div", {.cls = "lm-view season"}, viewHead("Seasons", store.s.gems),
              sub("No season is running right now."));
  const ActiveSeason& s = *panel.season;
  const auto found = store.s.seasons.find(s.key);
  // A season the player has not started has no entry. The view then shows default progress and
  // adds nothing to the store.
  const SeasonProgress progress = found != store.s.seasons.end() ? found->second : SeasonProgress{};

  auto tiers = el("div", {.cls = "lm-tiers"},
                  el("div", {.cls = "lm-tierhead"}, el("div"), el("div"), el("div", {.text = "Free"}),
                     el("div", {.text = kGoldHeading})));
  for (std::size_t i = 0; i < panel.track.size(); ++i) {
    const RewardTier& t = panel.track[i];
    const int k = static_cast<int>(i);
    // The exact number of points is enough: 100 points reach a tier set at 100.
    const bool reached = progress.pts >= t.pts;
    tiers->append(el("div", {.cls = reached ? "lm-tier reached" : "lm-tier"},
                     el("div", {.cls = "lm-num", .text = std::to_string(k + 1)}),
                     el("div", {.cls = "lm-pts", .text = std::to_string(t.pts) + " pts"}),
                     cell(panel, t.free, false, k, reached, holds(progress.free, k)),
                     cell(panel, t.premium, true, k, reached, holds(progress.prem, k))));
  }
  auto view = el("div", {.cls = "lm-view season"}, viewHead(s.name + " season", store.s.gems),
                 hero(panel, s, progress.pts), std::move(tiers));
  // Offered from two open rewards on; a single one has its own button in the track.
  if (store.claimable(s.key, panel.track).size() > 1) view->append(cta("Claim all rewards", "claim-all"));
  // With no coming event the line is left out altogether.
  if (const auto next = nextEvent(panel.file, panel.now()))
    view->append(el("p", {.cls = "lm-next",
                          .spans = {{"Next event: ", 0, {}},
                                    {next->season.name, 700, "#ffffff"},
                                    {" in " + daysText(next->inDays) + ".", 0, {}}}}));
  view->append(link("Open the shop", "shop"));
  return view;
}

}  // namespace meta
