// The window icon, decoded from the built-in mark and reduced to the system's large-icon size.
#pragma once

#include "platform/app/content_source.h"
#include "platform/gfx/image.h"

namespace host {

// Decodes a PNG and box-filters it down to `size` × `size` (32 when size < 1). Empty on failure.
gfx::Image decodeWindowIcon(const platform::Bytes& png, int size);

#ifdef _WIN32
// The executable's own icon group 32512 at the system's large-icon size (32 when the system
// reports less than 1), as RGBA. Empty when the resource cannot be read.
gfx::Image executableWindowIcon();
#endif

}  // namespace host
