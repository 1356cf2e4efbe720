// The contact sheet: one picture of all built-in content, for looking at it in one go. It renders
// every model from its .glb file (so it shows what was written, not what was meant), the kart
// portraits at full and at list size, the logo on the splash colour, the icons, and text samples in
// the interface font with colour emoji.
#pragma once

#include <filesystem>

#include "content/gen/image_io.h"

namespace content {

// Throws std::runtime_error when a file of the content folder cannot be read.
Image renderContactSheet(const std::filesystem::path& contentDir);

}  // namespace content
