// A small stylesheet: styles defined once per selector, so screens name classes instead of
// repeating style code.
//
// Selectors are compounds of a tag, an #id and .classes ("button.go", ".kt.on", "#count.show"),
// optionally preceded by ancestor compounds separated by spaces (".foot .link"); a comma lists
// several selectors for one style. Rules apply in the order they were added, later ones winning,
// and the element's own style comes last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/overlay/style.h"

namespace overlay {

class Element;

class Stylesheet {
 public:
  Stylesheet& add(std::string_view selectors, const Style& style);
  // Applies every matching rule, in order, on top of `out`.
  void apply(const Element& element, ComputedStyle& out) const;
  std::size_t size() const { return rules_.size(); }

 private:
  struct Compound {
    std::string tag, id;
    std::vector<std::string> classes;
    bool matches(const Element& e) const;
  };
  struct Rule {
    std::vector<Compound> chain;  // ancestors first, the element itself last
    Style style;
  };
  static bool matches(const Rule& rule, const Element& element);

  std::vector<Rule> rules_;
};

}  // namespace overlay
