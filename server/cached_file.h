// A small file served often (the season calendar), kept in memory: its bytes are read once and
// shared by every answer, and read again when the file's size or time changes, which is looked
// at no more than once per `recheck`. A file that is missing or unreadable is no bytes.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace server {

class CachedFile {
 public:
  explicit CachedFile(std::filesystem::path file, std::chrono::milliseconds recheck = std::chrono::milliseconds(500));

  // The file's bytes, or null when there is no such file. Thread-safe.
  std::shared_ptr<const std::string> bytes();

 private:
  void reload();

  const std::filesystem::path file_;
  const std::chrono::milliseconds recheck_;
  std::mutex mutex_;
  std::chrono::steady_clock::time_point checked_{};
  bool everChecked_ = false;
  std::filesystem::file_time_type time_{};
  std::uintmax_t size_ = 0;
  std::shared_ptr<const std::string> bytes_;
};

}  // namespace server
