// A model source for tests: every model is a root group with two box meshes spanning the given
// extents, handed out as deep copies through the task queue, as the real model cache does. The
// fence also has a level of detail of the same make.
// Names listed in `failing` fail; `requests` counts the copies asked for, by name.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/app/task_queue.h"
#include "world/model_source.h"

namespace world::testing {

class FakeModels : public ModelSource {
 public:
  explicit FakeModels(platform::TaskQueue& queue) : queue_(queue) {}

  void copy(const std::string& name, CopyDone done) override;

  // A model of two meshes whose vertices together span min..max (in model units).
  static gfx::NodePtr makeModel(const std::string& name, glm::vec3 min, glm::vec3 max);

  std::set<std::string> failing;
  std::map<std::string, int> requests;

 private:
  platform::TaskQueue& queue_;
};

}  // namespace world::testing
