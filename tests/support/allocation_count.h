// Counts the allocations the calling thread makes while a piece of work runs. A test program that
// links this library (target allocation_count) has its global operator new replaced by one that
// counts, so what a render or a frame allocates shows, however deep in a library it happens.
#pragma once

namespace testsupport {

class AllocationCount {
 public:
  // Runs `work`, counting what this thread allocates meanwhile; the total adds up over calls.
  template <class Work>
  void during(Work&& work) {
    start();
    work();
    stop();
  }
  int total() const { return total_; }

 private:
  void start();
  void stop();
  int total_ = 0;
};

}  // namespace testsupport
