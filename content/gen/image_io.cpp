/*
 * Encodes RGBA pictures as lossless WebP bytes and writes byte or text buffers to disk, throwing
 * std::runtime_error when either job fails.
 */
#include "content/gen/image_io.h"

#include <fstream>
#include <stdexcept>

#include <webp/encode.h>

namespace content {

std::vector<std::uint8_t> encodeWebp(const Image& image) {
  std::uint8_t* data = nullptr;
  // The stride counts bytes, four per pixel, so a row of 100 pixels spans 400.
  const std::size_t size = WebPEncodeLosslessRGBA(image.rgba.data(), image.width, image.height, image.width * 4, &data);
  if (size == 0 || data == nullptr) throw std::runtime_error("WebP encoding failed");
  // The encoder allocated this buffer, so it is copied before WebPFree releases it.
  std::vector<std::uint8_t> out(data, data + size);
  WebPFree(data);
  return out;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this test catches that too.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const std::filesystem::path& path, std::string_view text) {
  writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace content
