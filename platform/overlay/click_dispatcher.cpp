/*
 * Keeps handlers in registration order and, for a click, walks up from the hit element to the
 * nearest one that an entry answers.
 */
#include "platform/overlay/click_dispatcher.h"

namespace overlay {

void ClickDispatcher::on(std::vector<std::string> attrs, Handler handler) {
  entries_.push_back({std::move(attrs), std::move(handler)});
}

// Entries form the outer loop, so registration order decides, not the element's attribute order.
// `attr` is written only on a match.
const ClickDispatcher::Entry* ClickDispatcher::entryFor(const Element& e, std::string* attr) const {
  for (const Entry& entry : entries_)
    for (const std::string& a : entry.attrs)
      if (e.hasAttr(a)) {
        if (attr) *attr = a;
        return &entry;
      }
  return nullptr;
}

Element* ClickDispatcher::actionTarget(Element* hit) const {
  return hit ? hit->closest([this](const Element& e) { return entryFor(e, nullptr) != nullptr; }) : nullptr;
}

bool ClickDispatcher::dispatch(Element* hit) const {
  Element* target = actionTarget(hit);
  if (!target) return false;
  std::string attr;
  // Not null, because actionTarget accepted this element through the same look-up.
  const Entry* entry = entryFor(*target, &attr);
  // Copy: the handler may rebuild the screen, and with it this dispatcher's caller.
  const Handler handler = entry->handler;
  handler(*target, attr);
  return true;
}

}  // namespace overlay
