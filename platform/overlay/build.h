// Builder helpers for writing screens compactly:
//
//   el("div", {.cls = "card"},
//      el("h1", {.cls = "title", .text = "Paused"}),
//      el("button", {.cls = "go", .text = "Keep racing", .attrs = {{"data-act", "resume"}}}))
//
// Children may be single elements or vectors of them (built in a loop).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/overlay/element.h"

namespace overlay {

struct Props {
  std::string id = {};
  std::string cls = {};
  std::string text = {};
  std::vector<std::pair<std::string, std::string>> attrs = {};
  Style style = {};
  std::shared_ptr<const Image> image = {};
  std::vector<TextSpan> spans = {};  // instead of `text`, for runs of other weights or colours
};

using ElementPtr = std::unique_ptr<Element>;

inline void appendChildren(Element& parent, ElementPtr child) {
  if (child) parent.append(std::move(child));
}

inline void appendChildren(Element& parent, std::vector<ElementPtr> children) {
  for (auto& c : children)
    if (c) parent.append(std::move(c));
}

template <typename... Children>
ElementPtr el(std::string tag, Props props = {}, Children&&... children) {
  auto e = std::make_unique<Element>(std::move(tag));
  if (!props.id.empty()) e->setId(std::move(props.id));
  if (!props.cls.empty()) e->setClasses(props.cls);
  if (!props.spans.empty())
    e->setSpans(std::move(props.spans));
  else if (!props.text.empty())
    e->setText(props.text);
  for (const auto& [name, value] : props.attrs) e->setAttr(name, value);
  if (!props.style.empty()) e->setStyle(std::move(props.style));
  if (props.image) e->setImage(std::move(props.image));
  (appendChildren(*e, std::forward<Children>(children)), ...);
  return e;
}

}  // namespace overlay
