// The element trees of the meta layer, each built whole from the panel's state of the moment:
// the menu bar, the head of every view, the daily view, the season view, the shop with its four
// sub-views and the key, the reward chip and the swatches the painting pass fills in.
#pragma once

#include <cstdint>
#include <string>

#include "meta/model/reward.h"
#include "platform/overlay/build.h"

namespace meta {

class MetaPanel;

// Swatch surfaces declared for a look or a season's emblem; the painting pass paints them once.
inline constexpr const char* kSwatchLookAttr = "data-swatch-look";
inline constexpr const char* kSwatchSeasonAttr = "data-swatch-season";
overlay::ElementPtr lookSwatch(const std::string& id, int size);
overlay::ElementPtr seasonEmblem(const std::string& seasonId, int size);

overlay::ElementPtr rewardChip(const MetaPanel& panel, const Reward& reward);

overlay::ElementPtr menuBarView(const MetaPanel& panel);
overlay::ElementPtr viewHead(const std::string& title, std::int64_t gems);
overlay::ElementPtr dailyView(const MetaPanel& panel);
overlay::ElementPtr seasonView(const MetaPanel& panel);
// The shop: head, tab row and the sub-view in `shopTab`; `innerWidth` is the box's content width.
overlay::ElementPtr shopView(const MetaPanel& panel, float innerWidth);
overlay::ElementPtr keyView(const MetaPanel& panel, float windowWidth);

}  // namespace meta
