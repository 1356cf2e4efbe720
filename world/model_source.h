// Where the world gets its props: an asynchronous deep copy of a built-in model by name. The
// program's model cache implements this; the copy shares geometry and materials with the cached
// model. The callback runs later on the interface thread (through the task queue) with the copy,
// or with nullptr when the model cannot be loaded.
#pragma once

#include <functional>
#include <string>

#include "platform/gfx/scene.h"

namespace world {

class ModelSource {
 public:
  using CopyDone = std::function<void(gfx::NodePtr copy)>;

  virtual ~ModelSource() = default;
  virtual void copy(const std::string& name, CopyDone done) = 0;
};

}  // namespace world
