// The window icon, decoded from the built-in mark and reduced to the system's large-icon size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/app/content_source.h"

namespace host {

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Decodes a PNG and box-filters it down to `size` × `size` (32 when size < 1). Empty on failure.
IconImage decodeWindowIcon(const platform::Bytes& png, int size);

}  // namespace host
