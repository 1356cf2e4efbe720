/*
 * Parses selector text into rules once, when styles are added, and later tests those rules against
 * elements. `add` splits at commas, then spaces, then '#' and '.', storing one rule per selector
 * with its own copy of the style. `apply` walks the rules in stored order, so the order of `add`
 * calls matters.
 */
#include "platform/overlay/stylesheet.h"

#include "platform/overlay/element.h"

namespace overlay {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool Stylesheet::Compound::matches(const Element& e) const {
  if (!tag.empty() && e.tag() != tag) return false;
  if (!id.empty() && e.id() != id) return false;
  for (const std::string& c : classes)
    if (!e.hasClass(c)) return false;
  return true;
}

Stylesheet& Stylesheet::add(std::string_view selectors, const Style& style) {
  while (!selectors.empty()) {
    const std::size_t comma = selectors.find(',');
    std::string_view one = trim(selectors.substr(0, comma));
    selectors = comma == std::string_view::npos ? std::string_view() : selectors.substr(comma + 1);
    Rule rule;
    rule.style = style;
    while (!one.empty()) {
      const std::size_t space = one.find(' ');
      std::string_view word = one.substr(0, space);
      one = space == std::string_view::npos ? std::string_view() : trim(one.substr(space));
      Compound compound;
      // Split "tag#id.a.b" at every '#' and '.'.
      std::size_t i = 0;
      char kind = 't';
      // For "button.go" the first pass stores tag "button" and sets `kind` to '.'; the second
      // stores class "go" and leaves `i` at 10, past the size of 9. A leading '.' or '#' yields an
      // empty first part, which is skipped.
      while (i <= word.size()) {
        std::size_t next = word.find_first_of("#.", i);
        if (next == std::string_view::npos) next = word.size();
        const std::string part(word.substr(i, next - i));
        if (!part.empty()) {
          if (kind == 't')
            compound.tag = part;
          else if (kind == '#')
            compound.id = part;
          else
            compound.classes.push_back(part);
        }
        if (next < word.size()) kind = word[next];
        i = next + 1;
      }
      rule.chain.push_back(std::move(compound));
    }
    // An empty entry, as in "a,,b", is dropped here, which lets `matches` call `chain.back()`
    // without checking.
    if (!rule.chain.empty()) rules_.push_back(std::move(rule));
  }
  return *this;
}

bool Stylesheet::matches(const Rule& rule, const Element& element) {
  if (!rule.chain.back().matches(element)) return false;
  // Each earlier compound must match some ancestor, nearer ones first.
  const Element* at = element.parent();
  // Taking the nearest match leaves the most ancestors for the remaining compounds, so no
  // backtracking is needed. Stepping to the parent afterwards means ".a .a b" needs two separate
  // ".a" ancestors.
  for (std::size_t k = rule.chain.size() - 1; k-- > 0;) {
    while (at && !rule.chain[k].matches(*at)) at = at->parent();
    if (!at) return false;
    at = at->parent();
  }
  return true;
}

void Stylesheet::apply(const Element& element, ComputedStyle& out) const {
  for (const Rule& rule : rules_)
    if (matches(rule, element)) rule.style.applyTo(out);
}

}  // namespace overlay
