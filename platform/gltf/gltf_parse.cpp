// This file holds the tinygltf implementation and a private copy of the PNG/JPEG decoder.
#define TINYGLTF_IMPLEMENTATION
#include "platform/gltf/gltf_parse.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// stb_image refuses a picture wider or taller than this, which bounds a decoded one: 8192 * 8192
// pixels at four bytes each is 256 MiB. The limit must be defined before the include below.
#define STBI_MAX_DIMENSIONS 8192
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <optional>

#include "platform/gltf/content_path.h"

namespace gltf {

namespace {

// File access for tinygltf: reads go to the content source, and only below the model's own
// folder. The last file read is kept, because the library asks whether a file exists and then
// reads it.
struct ContentFiles {
  const platform::ContentSource* content = nullptr;
  std::string folder;
  std::string lastPath;
  std::optional<platform::Bytes> lastBytes;

  // The reference returned is to `lastBytes` itself, so the next fetch overwrites what it shows. A
  // refused path clears the kept file and looks to the caller just like a missing one.
  const std::optional<platform::Bytes>& fetch(const std::string& rawPath) {
    const auto path = contentPath("", rawPath);
    // The added slash makes the prefix a whole folder name: for the folder `models`,
    // `models/a.png` passes and `models2/a.png` is refused.
    if (!path || (!folder.empty() && path->rfind(folder + "/", 0) != 0)) {
      lastPath.clear();
      lastBytes.reset();
      return lastBytes;
    }
    // Only a hit is reused; after a miss the same path is asked of the content source again.
    if (*path != lastPath || !lastBytes) {
      lastPath = *path;
      lastBytes = (*content)(*path);
    }
    return lastBytes;
  }
};

bool fileExists(const std::string& path, void* user) {
  return static_cast<ContentFiles*>(user)->fetch(path).has_value();
}

std::string expandPath(const std::string& path, void*) { return path; }

bool readWholeFile(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* user) {
  const auto& bytes = static_cast<ContentFiles*>(user)->fetch(path);
  if (!bytes) {
    if (error) *error += "not in the content: " + path + "\n";
    return false;
  }
  out->assign(bytes->begin(), bytes->end());
  return true;
}

bool writeWholeFile(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
  if (error) *error += "models are read-only\n";
  return false;
}

bool decodeImage(tinygltf::Image* image, const int index, std::string*, std::string* warning, int, int,
                 const unsigned char* bytes, int size, void*) {
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb_image convert every picture to RGBA, so `channels`, the count found in
  // the file, plays no part in the sizes below.
  stbi_uc* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, 4);
  if (!pixels) {
    if (warning) *warning += "image " + std::to_string(index) + " cannot be decoded: " + stbi_failure_reason() + "\n";
    return true;  // keep the model; this image stays empty
  }
  image->width = width;
  image->height = height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // Widening the width first keeps the whole product in std::size_t; a 2 x 3 picture copies 24
  // bytes. The copy must come before the decoder's buffer is freed.
  image->image.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace

bool parseGlb(const platform::Bytes& bytes, std::string_view folder, const platform::ContentSource& content,
              tinygltf::Model& model, std::string& error, std::string& warnings) {
  if (bytes.empty()) {
    error = "empty file";
    return false;
  }
  ContentFiles files;
  files.content = &content;
  files.folder = contentPath("", folder).value_or("");
  tinygltf::TinyGLTF loader;
  // The callbacks get `&files` back as their `user` pointer, so it must stay alive until the load
  // below returns.
  loader.SetFsCallbacks({&fileExists, &expandPath, &readWholeFile, &writeWholeFile, &files});
  loader.SetImageLoader(&decodeImage, nullptr);
  const std::string base(folder);
  const bool ok = loader.LoadBinaryFromMemory(&model, &error, &warnings, bytes.data(),
                                              static_cast<unsigned int>(bytes.size()), base);
  // Gives the caller a reason even when the library fails without one.
  if (!ok && error.empty()) error = "not a binary glTF file";
  return ok;
}

}  // namespace gltf
