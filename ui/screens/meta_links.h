// What the screens take from the player meta layer: the bar in the main menu, the share button
// on a win and the block of links under a results card. Until the meta layer fills them in,
// each gives nothing and the cards leave its place empty.
#pragma once

#include <string>

#include "platform/overlay/build.h"

namespace ui {

class MetaLinks {
 public:
  virtual ~MetaLinks() = default;
  virtual overlay::ElementPtr menuBar() { return nullptr; }
  virtual overlay::ElementPtr shareButton(const std::string& text) {
    (void)text;
    return nullptr;
  }
  virtual overlay::ElementPtr moreGames() { return nullptr; }
};

}  // namespace ui
