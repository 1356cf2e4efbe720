// How many allocations the benchmark program has made so far: the global operator new is
// replaced (allocation_count.cpp) to count them, for benchmarks that must not allocate.
#pragma once

#include <cstddef>

namespace bench {

std::size_t allocationCount();

}  // namespace bench
