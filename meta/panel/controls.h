// The common controls of the meta layer: call-to-action, small button, link, explanatory line,
// group heading, gem counter, and the small painted icons (gem, coin, gift, bag, tick, send).
// Every clickable control carries its action in `data-lm` and its argument in `data-arg`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/overlay/build.h"

namespace meta {

// An amount with en-US thousands separators: 12345 -> "12,345".
std::string thousands(std::int64_t n);

// Puts the action (and its argument, when given) on an element.
overlay::ElementPtr withAction(overlay::ElementPtr e, const std::string& action, const std::string& arg = {});

overlay::ElementPtr gemIcon();
overlay::ElementPtr coinIcon();
overlay::ElementPtr giftIcon();
overlay::ElementPtr bagIcon();
overlay::ElementPtr tickIcon();
overlay::ElementPtr sendIcon();

// The pill with the gem icon and the balance; its tooltip is "Gems".
overlay::ElementPtr gemCounter(std::int64_t gems);

overlay::ElementPtr cta(const std::string& text, const std::string& action, const std::string& arg = {});
overlay::ElementPtr mini(const std::string& text, const std::string& action, const std::string& arg = {},
                         bool on = false);
overlay::ElementPtr link(const std::string& text, const std::string& action);
overlay::ElementPtr sub(const std::string& text);
overlay::ElementPtr sub(std::vector<overlay::TextSpan> spans);
overlay::ElementPtr groupHeading(const std::string& text);

// "1 day" or "{n} days".
std::string daysText(int n);

}  // namespace meta
