/*
 * Fills and reads tightly packed RGBA8 pictures and encodes them as PNG in memory. savePng takes
 * its bytes from encodePng and treats an empty result as failure, before it opens and so truncates
 * the target file.
 */
#include "platform/gfx/image.h"

#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gfx {

Image Image::filled(int width, int height, glm::u8vec4 color) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, color.a});
  return image;
}

glm::ivec4 Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::ivec4(0);
  // Widened before multiplying, so large pictures do not overflow int. With width 4, pixel (1, 2)
  // starts at byte (2 * 4 + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

platform::Bytes encodePng(const Image& image) {
  platform::Bytes out;
  // The encoder is given no buffer length and reads width * height * 4 bytes, so a vector of
  // another size must stop here.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<platform::Bytes*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return out;
}

bool savePng(const Image& image, const std::string& path) {
  const platform::Bytes png = encodePng(image);
  if (png.empty()) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that could not be opened also ends up false here.
  return static_cast<bool>(file);
}

}  // namespace gfx
