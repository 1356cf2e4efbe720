// One click dispatcher for the whole overlay. Each part of the program registers the action
// attributes it answers ("data-kart", "data-act", "data-lm", ...); a click goes to the innermost
// element at the clicked point, or above it, that carries any registered attribute, and to the
// handler of the first such attribute (in registration order) that the element carries.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/overlay/element.h"

namespace overlay {

class ClickDispatcher {
 public:
  // The handler receives the element carrying the action and the attribute that matched.
  using Handler = std::function<void(Element& target, const std::string& attr)>;

  void on(std::vector<std::string> attrs, Handler handler);
  // The element that a click on `hit` acts on, or null.
  Element* actionTarget(Element* hit) const;
  // Returns true when a handler ran.
  bool dispatch(Element* hit) const;
  // Whether `e` itself carries an action; `attr` receives the attribute that matched.
  bool answers(const Element& e, std::string* attr = nullptr) const { return entryFor(e, attr) != nullptr; }

 private:
  struct Entry {
    std::vector<std::string> attrs;
    Handler handler;
  };
  const Entry* entryFor(const Element& e, std::string* attr) const;
  std::vector<Entry> entries_;
};

}  // namespace overlay
