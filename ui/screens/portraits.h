// Pictures the screens show from the built-in content: the kart portraits
// (`karts/<kart id>.webp`) decoded once each, and the splash logo: the picture its file carries,
// drawn at twice its largest shown size so that it stays sharp on dense displays. A missing or undecodable file gives
// no picture; the card shows an empty square instead.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/app/content_source.h"
#include "platform/overlay/image.h"

namespace ui {

class Portraits {
 public:
  explicit Portraits(platform::ContentSource content) : content_(std::move(content)) {}

  std::shared_ptr<const overlay::Image> portrait(const std::string& kartId);
  std::shared_ptr<const overlay::Image> logo();

 private:
  platform::ContentSource content_;
  std::map<std::string, std::shared_ptr<const overlay::Image>> portraits_;
};

}  // namespace ui
