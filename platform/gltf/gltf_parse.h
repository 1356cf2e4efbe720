// Parsing of binary glTF (.glb) bytes into tinygltf's document model, with every file access
// going through the content source: textures named by a relative path are looked up next to the
// model inside the built-in content, never on the disk. Images are decoded to RGBA8. An image
// that is missing or cannot be decoded is reported as a warning and left empty, so the model
// still loads, untextured; a malformed file is an error.
#pragma once

#include <string>
#include <string_view>

#include "platform/app/content_source.h"
#include "platform/gltf/tinygltf_config.h"

namespace gltf {

bool parseGlb(const platform::Bytes& bytes, std::string_view folder, const platform::ContentSource& content,
              tinygltf::Model& model, std::string& error, std::string& warnings);

}  // namespace gltf
