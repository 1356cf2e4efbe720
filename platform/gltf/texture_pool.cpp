/*
 * Keeps one texture for each distinct combination of pixels and sampling, found by hash and
 * confirmed by full comparison. shareAll changes materials in place, so every node using a
 * material sees the swap, and meeting that material again just finds the same texture.
 */
#include "platform/gltf/texture_pool.h"

#include <string_view>

namespace gltf {

namespace {

bool sameSampling(const gfx::Texture& a, const gfx::Texture& b) {
  return a.width == b.width && a.height == b.height && a.srgb == b.srgb && a.repeat == b.repeat && a.flipY == b.flipY &&
         a.mipmaps == b.mipmaps && a.nearest == b.nearest && a.anisotropy == b.anisotropy && a.repeatUV == b.repeatUV;
}

// The width separates equal bytes of different shape: 2 x 8 mixes in 4, 4 x 4 mixes in 8. Sampling
// is left to the comparison in share().
std::size_t hashOf(const gfx::Texture& t) {
  const std::string_view pixels(reinterpret_cast<const char*>(t.rgba.data()), t.rgba.size());
  return std::hash<std::string_view>{}(pixels) ^ (static_cast<std::size_t>(t.width) << 1);
}

}  // namespace

std::shared_ptr<gfx::Texture> TexturePool::share(std::shared_ptr<gfx::Texture> texture) {
  if (!texture) return texture;
  const std::size_t hash = hashOf(*texture);
  const auto [begin, end] = textures_.equal_range(hash);
  for (auto it = begin; it != end; ++it)
    if (it->second == texture || (sameSampling(*it->second, *texture) && it->second->rgba == texture->rgba))
      return it->second;
  // The hash is stored once, here, so a pooled texture's width and pixels must not change
  // afterwards.
  textures_.emplace(hash, texture);
  return texture;
}

void TexturePool::shareAll(gfx::Node& root) {
  root.traverse([this](gfx::Node& n) {
    if (!n.material) return;
    n.material->map = share(n.material->map);
    n.material->emissiveMap = share(n.material->emissiveMap);
  });
}

}  // namespace gltf
