// A model source with no models: every copy fails, on the next turn of the task queue. Lets the
// benchmarks run the world and the race without loading any glTF file.
#pragma once

#include "platform/app/task_queue.h"
#include "world/model_source.h"

namespace bench {

class NoModels final : public world::ModelSource {
 public:
  explicit NoModels(platform::TaskQueue& tasks) : tasks_(tasks) {}
  void copy(const std::string&, CopyDone done) override {
    tasks_.post([done = std::move(done)] { done(nullptr); });
  }

 private:
  platform::TaskQueue& tasks_;
};

}  // namespace bench
