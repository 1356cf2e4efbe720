// Small helpers for building overlay trees: a new child with its tag, id, classes and text.
#pragma once

#include <string_view>

#include "platform/overlay/element.h"

namespace ui {

// Appends a new element under `parent` and returns it. Empty strings leave the part unset.
overlay::Element& addChild(overlay::Element& parent, std::string_view classes = {}, std::string_view text = {},
                           std::string_view tag = "div");

// The same, with an id.
overlay::Element& addNamed(overlay::Element& parent, std::string_view id, std::string_view classes = {},
                           std::string_view text = {}, std::string_view tag = "div");

}  // namespace ui
