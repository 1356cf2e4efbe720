// Runs a function on a new thread with a given stack size and waits for it. Returns false when
// the thread cannot be created (the function did not run).
#pragma once

#include <cstddef>
#include <functional>

namespace host {

bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& fn);

}  // namespace host
