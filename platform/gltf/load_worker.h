// One background thread that runs loading jobs in order, so that parsing models and decoding
// their textures does not hold up the frames. Jobs hand their results back to the interface
// thread themselves (through the task queue). Destroying the worker finishes the running job,
// drops the ones still waiting, and joins the thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace gltf {

class LoadWorker {
 public:
  using Job = std::function<void()>;

  LoadWorker();
  ~LoadWorker();
  LoadWorker(const LoadWorker&) = delete;
  LoadWorker& operator=(const LoadWorker&) = delete;

  void run(Job job);
  // A runner for ModelCache that queues its jobs here.
  std::function<void(Job)> runner() {
    return [this](Job job) { run(std::move(job)); };
  }

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace gltf
