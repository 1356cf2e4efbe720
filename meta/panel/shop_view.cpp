// The shop: the tab row and the sub-views of looks per game slot, seasonal looks and effects,
// each a grid of look cards saying whether the look is in use, owned, a season reward or for sale.
#include <algorithm>
#include <cmath>

#include "meta/looks/catalogue.h"
#include "meta/panel/controls.h"
#include "meta/panel/meta_panel.h"
#include "meta/panel/panel_views.h"

namespace meta {

using overlay::el;
using overlay::ElementPtr;

namespace {

// The narrowest a card may get before the grid drops a column; grid() turns this and the gap into
// a column count.
constexpr float kMinCardWidth = 118;
constexpr float kGridGap = 8;

struct Tab {
  const char* id;
  const char* label;
};
constexpr Tab kTabs[] = {{"looks", "Looks"}, {"season", "Seasons"}, {"fx", "Effects"}, {"key", "My key"}};

// An effect also counts as in use when the store's fx value is its id; with fx at "auto" or "off"
// that second test matches no effect carrying an ordinary id.
bool inUse(const PlayerState& s, const Look& look) {
  const auto it = s.eq.find(look.slot);
  return (it != s.eq.end() && it->second == look.id) || (look.slot == kFxSlot && s.fx == look.id);
}

// Builds one card from the store's current state. The class names and the control at the bottom
// both follow from owned and using_, so they can't disagree.
ElementPtr lookCard(const MetaPanel& panel, const Look& look) {
  const PlayerStore& store = *panel.store;
  const bool owned = store.owns(look.id);
  // A look still recorded in a slot but not owned is not shown as in use.
  const bool using_ = owned && inUse(store.s, look);
  std::string cls = "lm-card";
  if (owned) cls += " own";
  if (using_) cls += " on";
  auto card = el("div", {.cls = cls}, lookSwatch(look.id, MetaPanel::kCardSwatch),
                 el("div", {.cls = "lm-cardname", .text = look.name}));
  if (look.note && !owned) card->append(el("div", {.cls = "lm-note", .text = *look.note}));
  // The reward label applies only while the look's own season is the running one; afterwards the
  // same look falls through to its gem price, if it has one.
  const bool seasonReward =
      (look.style == "season" || look.style == "night") && panel.season && look.season == panel.season->id;
  // The order matters: ownership is settled before reward or price, so an owned look is never
  // offered for sale. A look that matches no branch gets a card without a control.
  if (using_) {
    // Unequipping names the slot to clear, whereas equipping and buying name the look.
    card->append(mini("Using", "unequip", look.slot, true));
  } else if (owned) {
    card->append(mini("Use", "equip", look.id));
  } else if (seasonReward) {
    card->append(el("div", {.cls = "lm-reward", .text = "Season reward"}));
  } else if (look.gems) {
    card->append(withAction(el("button", {.cls = "lm-mini"}, gemIcon(), el("span", {.text = thousands(*look.gems)})),
                            "buy", look.id));
  }
  return card;
}

template <typename Pred>
ElementPtr grid(const MetaPanel& panel, float innerWidth, Pred pred) {
  // Each column needs its width plus a gap, and the last has no gap after it, hence the extra gap
  // on the inner width. At 370 this is 378 / 126 = 3 columns, exactly three cards of 118 and two
  // gaps of 8. Narrower than one card still gives one column.
  const int columns = std::max(1, static_cast<int>(std::floor((innerWidth + kGridGap) / (kMinCardWidth + kGridGap))));
  std::vector<overlay::Length> tracks(static_cast<std::size_t>(columns), overlay::fr());
  auto g = el("div", {.cls = "lm-grid"});
  g->setStyle(overlay::Style().grid(std::move(tracks)));
  for (const Look& look : panel.items)
    if (pred(look)) g->append(lookCard(panel, look));
  return g;
}

void looksTab(const MetaPanel& panel, float w, overlay::Element& view) {
  for (const LookSlot& slot : panel.h.slots) {
    view.append(groupHeading(slot.name));
    // Looks of other styles, such as seasonal ones, join their slot's grid only once owned, so
    // they can be equipped from here too.
    view.append(grid(panel, w, [&](const Look& l) {
      return l.slot == slot.id && (l.style == "shop" || l.style == "supporter" || panel.store->owns(l.id));
    }));
  }
  view.append(sub("Using a look replaces the one picked in the game. Tap \"Using\" to go back to it."));
}

void seasonTab(const MetaPanel& panel, float w, overlay::Element& view) {
  // Stays empty when no season runs. The filters below also require a non-empty look season, so
  // every non-effect seasonal look then counts as being from another season.
  const std::string running = panel.season ? panel.season->id : std::string();
  if (panel.season) {
    view.append(groupHeading(panel.season->name + " (now)"));
    view.append(
        grid(panel, w, [&](const Look& l) { return l.slot != kFxSlot && !l.season.empty() && l.season == running; }));
  }
  view.append(groupHeading("From other seasons"));
  view.append(sub("Missed a season? Its looks come to the shop for gems when it ends."));
  // Deluxe looks are left out once their season is not the running one, even if the player owns
  // them.
  view.append(grid(panel, w, [&](const Look& l) {
    return l.slot != kFxSlot && !l.season.empty() && l.season != running && l.style != "deluxe";
  }));
}

void fxTab(const MetaPanel& panel, float w, overlay::Element& view) {
  // One field holds either a mode, "auto" or "off", or the id of a chosen effect; in the last case
  // neither mode button is lit.
  const std::string& fx = panel.store->s.fx;
  view.append(el("div", {.cls = "lm-seg"}, mini("This season", "fx", "auto", fx == "auto"),
                 mini("Off", "fx", "off", fx == "off")));
  view.append(sub("Effects fall gently over the game. Turn them off any time."));
  const std::string running = panel.season ? panel.season->id : std::string();
  // Without the check for a running season, a deluxe effect with an empty season would equal the
  // empty id and appear between seasons.
  view.append(grid(panel, w, [&](const Look& l) {
    return l.slot == kFxSlot && (l.style != "deluxe" || (!running.empty() && l.season == running));
  }));
}

}  // namespace

ElementPtr shopView(const MetaPanel& panel, float innerWidth) {
  auto tabs = el("div", {.cls = "lm-tabs"});
  for (const Tab& t : kTabs)
    tabs->append(withAction(el("button", {.cls = panel.shopTab == t.id ? "lm-tab on" : "lm-tab", .text = t.label}),
                            "tab", t.id));
  auto view = el("div", {.cls = "lm-view shop"}, viewHead("Shop", panel.store->s.gems), std::move(tabs));
  if (panel.shopTab == "season")
    seasonTab(panel, innerWidth, *view);
  else if (panel.shopTab == "fx")
    fxTab(panel, innerWidth, *view);
  else if (panel.shopTab == "key")
    view->append(keyView(panel, panel.deps().overlay.width()));
  else
    looksTab(panel, innerWidth, *view);
  return view;
}

}  // namespace meta
