// Writes a Model as binary glTF 2.0: one buffer holding every mesh's positions, normals, texture
// coordinates and indices (identical vertices merged), one textured material for surfaces and an
// emissive one for glowing parts, and the palette texture either by relative path or embedded.
#pragma once

#include <cstdint>
#include <vector>

#include "content/gen/model.h"

namespace content {

// `palettePng` is the encoded palette texture; it is stored in the file when the model embeds its
// texture and otherwise referred to as "Textures/colormap.png".
std::vector<std::uint8_t> writeGlb(const Model& model, const std::vector<std::uint8_t>& palettePng);

}  // namespace content
