// The one way this project includes tinygltf: no file system access and no image codecs of its
// own (both are supplied by gltf_parse.cpp), nlohmann-json for JSON. Every file that includes
// the library must see the same settings.
#pragma once

#include <fstream>  // the library writes files even when told not to read them

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
