// Paths inside the built-in content: joining a model's folder with a relative reference from the
// model, with "." and ".." resolved. A reference that would climb out of the content root, is
// absolute, or is empty has no path, so a model can never name a file outside the content.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gltf {

// "models" + "Textures/colormap.png" -> "models/Textures/colormap.png".
std::optional<std::string> contentPath(std::string_view folder, std::string_view relative);

// The folder part of a content path ("models/kart.glb" -> "models"); empty at the root.
std::string folderOf(std::string_view path);

}  // namespace gltf
