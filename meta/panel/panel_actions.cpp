// The action dispatcher and the actions that change the player's state. Every action ends by
// opening a view again, so what is shown is always built from the new state.
#include <charconv>

#include "meta/looks/catalogue.h"
#include "meta/model/identity.h"
#include "meta/panel/controls.h"
#include "meta/panel/meta_panel.h"

namespace meta {

// Closing, the links to other games and sharing come before the store test and work without a
// store. The actions below it use `store` unchecked and rely on that test.
void MetaPanel::onClick(overlay::Element& target) {
  if (target.hasClass("disabled") || target.hasAttr("disabled")) return;
  // Read everything first: the actions rebuild the view and `target` goes with it.
  const std::string action = target.attr("data-lm");
  const std::string arg = target.attr("data-arg");
  if (action.empty()) return;
  if (action == "season" || action == "shop" || action == "daily") return open(action);
  if (action == "close") return close();
  if (action == "more") return openLink(deps_.serverBase + "/" + arg + "/");
  if (action == "share") return share(arg);
  if (!store) return;
  if (action == "claim") {
    // The argument is a tier index, a colon and the track: "3:p" claims tier 3 of the premium
    // track, any other ending the free one. Without a colon or leading digits, `k` stays -1 or the
    // colon is missing, and the click is dropped.
    const auto colon = arg.find(':');
    int k = -1;
    std::from_chars(arg.data(), arg.data() + std::min(colon, arg.size()), k);
    if (colon == std::string::npos || k < 0) return;
    return claim(k, arg.substr(colon + 1) == "p");
  }
  if (action == "claim-all") return claimAll();
  if (action == "take-daily") return takeDaily();
  if (action == "tab") {
    shopTab = arg;
    return open("shop");
  }
  if (action == "buy") return buy(arg);
  if (action == "equip") {
    if (const Look* look = item(arg)) equip(*look);
    return open(tab);
  }
  if (action == "unequip") return unequip(arg);
  if (action == "fx") return chooseFx(arg);
  if (action == "makekey") return makeKey();
  if (action == "copykey") return copyKey();
  if (action == "usekey") return useKey();
  if (action == "selectkey") {
    // Only a class is added here, with no rebuild, so the mark lasts until the view is next built.
    if (overlay::Element* code = root->find("lm-keytext")) code->addClass("selected");
  }
}

void MetaPanel::claim(int k, bool premium) {
  if (season)
    if (const auto reward = store->claim(season->key, track, k, premium)) rewarded(*reward);
  open("season");
}

void MetaPanel::claimAll() {
  if (season) {
    bool any = false;
    // The claim stands left of `||` so that it runs for each entry; with `any` first, claiming
    // would stop after the first success.
    for (const ClaimableReward& c : store->claimable(season->key, track))
      any = store->claim(season->key, track, c.i, c.premium).has_value() || any;
    if (any) toast("All rewards claimed!");
  }
  open("season");
}

void MetaPanel::takeDaily() {
  // With no gift to take the result is empty, so a repeated click gives no toast and no points and
  // merely redraws the view.
  if (const auto gift = store->claimDaily(now())) {
    rewarded(*gift);
    if (season) points(5);
  }
  open("daily");
}

// Only announces the reward; nothing is credited here. An item the catalogue lacks gets no toast.
void MetaPanel::rewarded(const Reward& reward) {
  switch (reward.kind) {
    case RewardKind::gems: toast("+" + thousands(reward.amount) + " gems"); break;
    case RewardKind::coins: toast("+" + thousands(reward.amount) + " " + h.coinName.value_or("coins")); break;
    case RewardKind::item:
      if (const Look* look = item(reward.item)) toast("New: " + look->name);
      break;
  }
}

void MetaPanel::buy(const std::string& id) {
  const Look* look = item(id);
  if (look && store->owns(id)) {
    equip(*look);  // already owned (a repeated click): put it on, charge nothing
  } else if (look && look->gems && store->purchase(id, *look->gems)) {
    toast(look->name + " is yours!");
    equip(*look);
  } else {
    toast("Not enough gems yet. Claim your daily gift and season rewards.");
  }
  open("shop");
}

void MetaPanel::equip(const Look& look) {
  // Effects are drawn by the particle overlay, not by the game, so they skip `h.apply`. `s.fx`
  // must be set before `applyFx`, which reads it to choose the effect.
  if (look.slot == kFxSlot) {
    store->s.fx = look.id;
    store->equip(kFxSlot, look.id);
    applyFx();
    return;
  }
  store->equip(look.slot, look.id);
  if (h.apply) h.apply(look.slot, &look);
}

void MetaPanel::unequip(const std::string& slot) {
  store->equip(slot, std::nullopt);
  if (slot == kFxSlot) {
    // Taking an effect off returns the choice to "auto", not to "off".
    store->s.fx = "auto";
    store->save();
    applyFx();
  } else if (h.apply) {
    h.apply(slot, nullptr);
  }
  open(tab);
}

void MetaPanel::chooseFx(const std::string& choice) {
  // Only these two words are accepted; a particular effect is chosen through `equip`. Any other
  // value just redraws the tab.
  if (choice == "auto" || choice == "off") {
    store->s.fx = choice;
    store->s.eq.erase(std::string(kFxSlot));
    store->save();
    applyFx();
  }
  open(tab);
}

void MetaPanel::makeKey() {
  if (!deps_.store) return;
  // Made here, once per install, rather than by the worker: the key view and the console read the
  // id on this thread at once, and a second maker elsewhere could store another.
  playerId(*deps_.store);
  markKey(*deps_.store);
  sync({}, [this, alive = std::weak_ptr<bool>(alive_)](SyncResult) {
    if (!alive.expired()) open("shop");
  });
  open("shop");
}

}  // namespace meta
