// What only the Windows host has: the data folder from the known-folder call, the 8 MiB
// configuration thread and the running program's named mutex.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <windows.h>

#include "host/data_folder.h"
#include "host/running_mark.h"
#include "host/stack_thread.h"

namespace fs = std::filesystem;

TEST(WindowsHost, DataFolderIsTheKnownLocalAppDataFolderWhateverTheEnvironmentSays) {
  const auto pinned = host::dataFolder([](const char*) -> std::optional<std::string> { return "Q:\\elsewhere"; });
  ASSERT_TRUE(pinned.has_value());
  EXPECT_EQ(pinned->filename(), fs::path("com.lumora.skidlark"));
  EXPECT_TRUE(fs::is_directory(pinned->parent_path())) << pinned->string();
  EXPECT_EQ(pinned->parent_path().filename(), fs::path("Local")) << pinned->string();
  EXPECT_EQ(host::dataFolder(), pinned);
}

namespace {
// Touches about `bytes` of stack, one kilobyte frame at a time.
int deep(std::size_t bytes) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(bytes & 0x7f);
  if (bytes <= sizeof(frame)) return frame[0];
  return deep(bytes - sizeof(frame)) + frame[0];
}
}  // namespace

TEST(WindowsHost, ConfigurationThreadHasRoomForMoreThanTheMainThreadsMegabyte) {
  int result = -1;
  ASSERT_TRUE(host::runOnThreadWithStack(8u << 20, [&] { result = deep(6u << 20); }));
  EXPECT_GE(result, 0);
}

// The installer looks the mutex up by name: it is there while a mark lives and gone after.
TEST(WindowsHost, RunningMarkIsANamedMutexWhileItLives) {
  const std::wstring name(host::kRunningMutex.begin(), host::kRunningMutex.end());
  const auto present = [&] {
    HANDLE found = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (found) CloseHandle(found);
    return found != nullptr;
  };
  ASSERT_FALSE(present());
  {
    const host::RunningMark mark;
    EXPECT_TRUE(mark.held());
    EXPECT_TRUE(present());
  }
  EXPECT_FALSE(present());
}
