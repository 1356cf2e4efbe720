#include "support/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local int counted = 0;

}  // namespace

// The replacements pair malloc with free on purpose; GCC reads the free inside an operator
// delete as a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (counting) ++counted;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace testsupport {

void AllocationCount::start() {
  counted = 0;
  counting = true;
}

void AllocationCount::stop() {
  counting = false;
  total_ += counted;
}

}  // namespace testsupport
