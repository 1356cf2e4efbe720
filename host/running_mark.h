// Marks the program as running for its installer. On Windows the mark is a named mutex held for
// as long as this object lives; an installer that finds it waits for the game to close, or asks
// the player to close it, rather than replacing files in use. Elsewhere there is nothing to mark.
#pragma once

#include <string_view>

#include "host/app_identity.h"

namespace host {

// The mutex's name, in the session's own namespace. The installer script reads it from here.
inline constexpr std::string_view kRunningMutex = "com.lumora.skidlark.running";
static_assert(kRunningMutex.starts_with(kAppIdentifier) && kRunningMutex.substr(kAppIdentifier.size()) == ".running",
              "the mutex is named for the application");

class RunningMark {
 public:
  RunningMark();
  ~RunningMark();
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;

  // Whether the mark is set (always false where there is none).
  bool held() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

}  // namespace host
