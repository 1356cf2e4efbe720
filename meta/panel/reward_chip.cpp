// The reward chip and the swatch surfaces shared by every view.
#include "meta/panel/controls.h"
#include "meta/panel/meta_panel.h"
#include "meta/panel/panel_views.h"

namespace meta {

using overlay::el;
using overlay::ElementPtr;

namespace {

// An empty surface: the attribute named by `attr` tells the painting pass what to draw, and
// data-size how large. The size is given a second time as a style, for the layout.
ElementPtr swatch(const char* attr, const std::string& id, int size) {
  auto e = el("div", {.cls = "lm-swatch", .attrs = {{attr, id}, {"data-size", std::to_string(size)}}});
  // Pointers pass through, so a press on the picture reaches the button or card that holds it.
  e->setStyle(overlay::Style().size(size, size).passThrough());
  return e;
}

}  // namespace

ElementPtr lookSwatch(const std::string& id, int size) { return swatch(kSwatchLookAttr, id, size); }

ElementPtr seasonEmblem(const std::string& seasonId, int size) {
  auto e = swatch(kSwatchSeasonAttr, seasonId, size);
  e->addClass("lm-emblem");
  return e;
}

ElementPtr rewardChip(const MetaPanel& panel, const Reward& reward) {
  switch (reward.kind) {
    case RewardKind::gems:
      return el("div", {.cls = "lm-chip"}, gemIcon(), el("span", {.text = thousands(reward.amount)}));
    case RewardKind::coins:
      return el("div", {.cls = "lm-chip"}, coinIcon(), el("span", {.text = thousands(reward.amount)}));
    case RewardKind::item:
      // An item the panel has no look for yields a null element, so callers have to expect one.
      if (const Look* look = panel.item(reward.item))
        return el("div", {.cls = "lm-chip look"}, lookSwatch(look->id, 56),
                  el("div", {.cls = "lm-lookname", .text = look->name}));
      return nullptr;
  }
  return nullptr;
}

}  // namespace meta
