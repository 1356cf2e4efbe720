/*
 * Reads picture bytes through the content source and decodes them, keeping kart portraits by id
 * while the logo is read again on each call.
 */
#include "ui/screens/portraits.h"

namespace ui {

namespace {
constexpr const char* kLogoPath = "lumora-logo.svg";
}

std::shared_ptr<const overlay::Image> Portraits::portrait(const std::string& kartId) {
  const auto found = portraits_.find(kartId);
  if (found != portraits_.end()) return found->second;
  std::shared_ptr<const overlay::Image> image;
  if (content_) {
    if (const auto bytes = content_("karts/" + kartId + ".webp")) image = overlay::Image::decodeWebp(*bytes);
  }
  // A null result is kept too, so a missing file is looked up once.
  portraits_.emplace(kartId, image);
  return image;
}

std::shared_ptr<const overlay::Image> Portraits::logo() {
  if (!content_) return nullptr;
  const auto bytes = content_(kLogoPath);
  return bytes ? overlay::Image::svgPicture(*bytes) : nullptr;
}

}  // namespace ui
