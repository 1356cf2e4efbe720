/*
 * Creates overlay elements, sets only the parts that are not empty and attaches them to a parent.
 */
#include "ui/hud/element_build.h"

#include <memory>
#include <string>

namespace ui {

overlay::Element& addChild(overlay::Element& parent, std::string_view classes, std::string_view text,
                           std::string_view tag) {
  auto e = std::make_unique<overlay::Element>(std::string(tag));
  if (!classes.empty()) e->setClasses(classes);
  if (!text.empty()) e->setText(text);
  // Ownership moves to the parent, so the returned reference is good only while the parent keeps
  // the child.
  return parent.append(std::move(e));
}

overlay::Element& addNamed(overlay::Element& parent, std::string_view id, std::string_view classes,
                           std::string_view text, std::string_view tag) {
  overlay::Element& e = addChild(parent, classes, text, tag);
  e.setId(std::string(id));
  return e;
}

}  // namespace ui
