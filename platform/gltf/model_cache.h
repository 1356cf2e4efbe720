// The model cache: one load per model name for the life of the program, and a deep copy of the
// loaded model for every request.
//
// `copy(name, done)` loads `models/<name>.glb` through the content source the first time a name
// is asked for and stores the pending load at once, so requests made while it loads wait on the
// same load. When the load completes every mesh of the model is set to cast and receive shadows,
// its textures are swapped for equal ones that earlier models brought (TexturePool), and every
// waiting request gets its own deep copy (new nodes sharing geometry, materials and
// textures with the cached model; a user that changes a material clones it first). A load that
// fails stays failed: that request and every later one for the name get nullptr.
//
// Callbacks always run later, on the interface thread, from the task queue, never inside
// `copy`. Parsing runs on the `background` runner when one is given (see LoadWorker), otherwise
// as a queued task; the content source must then be safe to call from that runner's thread.
// The task queue must outlive the cache; a cache destroyed with loads in flight drops them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/app/content_source.h"
#include "platform/app/task_queue.h"
#include "platform/gfx/scene.h"

namespace gltf {

class ModelCache {
 public:
  using Done = std::function<void(gfx::NodePtr copy)>;
  using Runner = std::function<void(std::function<void()> job)>;
  enum class State { Absent, Loading, Ready, Failed };

  ModelCache(platform::ContentSource content, platform::TaskQueue& queue, Runner background = {});
  ~ModelCache();
  ModelCache(const ModelCache&) = delete;
  ModelCache& operator=(const ModelCache&) = delete;

  void copy(const std::string& name, Done done);

  State state(const std::string& name) const;
  // Why a failed load failed; what a load left out (missing textures and the like).
  std::string error(const std::string& name) const;
  std::string warnings(const std::string& name) const;
  // Loads started so far: one per name ever requested.
  int loadsStarted() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace gltf
