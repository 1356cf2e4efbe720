#include "host/running_mark.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace host {

// Both bodies are the Windows program's alone; elsewhere there is no mutex to hold.
RunningMark::RunningMark() {  // NOLINT(modernize-use-equals-default)
#ifdef _WIN32
  const std::wstring name(kRunningMutex.begin(), kRunningMutex.end());
  // A second copy of the game opens the same mutex; it is released when the last holder ends.
  handle_ = CreateMutexW(nullptr, FALSE, name.c_str());
#endif
}

RunningMark::~RunningMark() {  // NOLINT(modernize-use-equals-default)
#ifdef _WIN32
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
#endif
}

}  // namespace host
