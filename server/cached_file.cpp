// Reading and re-reading the cached file.
#include "server/cached_file.h"

#include <fstream>
#include <iterator>

namespace server {

CachedFile::CachedFile(std::filesystem::path file, std::chrono::milliseconds recheck)
    : file_(std::move(file)), recheck_(recheck) {}

std::shared_ptr<const std::string> CachedFile::bytes() {
  if (file_.empty()) return nullptr;
  // The lock is held through the reload, so callers arriving together wait for one read and share
  // its result.
  std::lock_guard<std::mutex> lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (!everChecked_ || now - checked_ >= recheck_) {
    everChecked_ = true;
    checked_ = now;
    reload();
  }
  return bytes_;
}

void CachedFile::reload() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file_, ec)) {
    bytes_.reset();
    return;
  }
  const auto time = std::filesystem::last_write_time(file_, ec);
  // The size is asked for only if the time was read, since a second successful call would clear
  // the first one's error.
  const auto size = ec ? 0 : std::filesystem::file_size(file_, ec);
  if (ec) {
    bytes_.reset();
    return;
  }
  // After a failure bytes_ is null while time_ and size_ still hold old values, so matching those
  // alone is not enough.
  if (bytes_ && time == time_ && size == size_) return;
  std::ifstream in(file_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    bytes_.reset();
    return;
  }
  time_ = time;
  size_ = size;
  // A new string replaces the old one instead of changing it, so answers still holding the earlier
  // pointer keep intact bytes.
  bytes_ = std::make_shared<const std::string>(std::move(text));
}

}  // namespace server
