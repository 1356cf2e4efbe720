// Binary glTF into scene nodes.
//
// Every glTF node becomes a group with the node's name and transform; each primitive of its mesh
// becomes a child mesh node with that primitive's geometry and material. Nodes that use the same
// glTF mesh share its geometry and materials, and materials share their textures. glTF materials
// become Lambert materials (base colour factor and texture, emissive factor and texture, alpha
// blend or mask, double-sided) or unlit ones (KHR_materials_unlit). Colour data in glTF is linear
// already; textures are sRGB with their first row at v = 0.
#pragma once

#include <string>
#include <string_view>

#include "platform/app/content_source.h"
#include "platform/gfx/scene.h"

namespace gltf {

struct LoadedModel {
  gfx::NodePtr root;     // null on failure
  std::string error;     // why it failed
  std::string warnings;  // what was left out (missing textures, unsupported primitives)
};

// `folder` is the content folder of the file, against which relative texture paths resolve.
LoadedModel loadGlb(const platform::Bytes& bytes, std::string_view folder, const platform::ContentSource& content);

}  // namespace gltf
