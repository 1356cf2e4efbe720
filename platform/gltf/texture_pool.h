// One texture for every model that carries the same image. The circuit models each embed their own
// copy of one small palette; without sharing, every model would hold it once on the CPU and once
// in the driver, and bind a texture of its own. `share` answers a texture equal to `texture` in
// size, sampling and pixels when the pool holds one, else keeps `texture` and answers it.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/gfx/scene.h"

namespace gltf {

class TexturePool {
 public:
  std::shared_ptr<gfx::Texture> share(std::shared_ptr<gfx::Texture> texture);
  // Swaps the map and emissive map of every mesh under `root` for the pool's copies.
  void shareAll(gfx::Node& root);

 private:
  std::unordered_multimap<std::size_t, std::shared_ptr<gfx::Texture>> textures_;
};

}  // namespace gltf
