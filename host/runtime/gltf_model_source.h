// The world's and the karts' model copies, served by the program's glTF model cache.
#pragma once

#include "platform/gltf/model_cache.h"
#include "world/model_source.h"

namespace host {

class GltfModelSource final : public world::ModelSource {
 public:
  explicit GltfModelSource(gltf::ModelCache& cache) : cache_(cache) {}
  void copy(const std::string& name, CopyDone done) override { cache_.copy(name, std::move(done)); }

 private:
  gltf::ModelCache& cache_;
};

}  // namespace host
