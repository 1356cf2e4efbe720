#include "platform/overlay/font_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#include <charconv>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <string>

namespace overlay {

namespace {

std::uint64_t ownProcessId() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<std::uint64_t>(getpid());
#endif
}

// Whether process `pid` still runs (a process of another user counts as running).
bool processRuns(std::uint64_t pid) {
#ifdef _WIN32
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
#else
  if (pid == 0 || pid > static_cast<std::uint64_t>(INT32_MAX)) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

// A folder this user may remove: on POSIX systems, one of its own and not a link to elsewhere.
bool ownFolder(const std::filesystem::path& path) {
#ifdef _WIN32
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::symlink_status(path, ec));
#else
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
#endif
}

// The folders this process holds now. A folder bearing this process's id that is not among them
// was left by an earlier process given the same id (Wine hands out the same few ids again).
struct LiveFolders {
  std::mutex mutex;
  std::set<std::filesystem::path> folders;
};

LiveFolders& liveFolders() {
  static LiveFolders* const live = new LiveFolders;  // outlives any folder a static object holds
  return *live;
}

// Removes the font folders "<prefix><pid>-<n>" of processes that have ended. The caller holds
// the live folders' lock.
void removeAbandoned(const std::filesystem::path& base, const std::set<std::filesystem::path>& live) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(FontFolder::kPrefix, 0) != 0) continue;
    const char* first = name.data() + FontFolder::kPrefix.size();
    const char* last = name.data() + name.size();
    std::uint64_t pid = 0;
    const auto [next, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || next == first || next == last || *next != '-') continue;
    if (pid == ownProcessId() ? live.contains(it->path()) : processRuns(pid)) continue;
    if (!ownFolder(it->path())) continue;
    std::error_code ignored;
    std::filesystem::remove_all(it->path(), ignored);
  }
}

}  // namespace

FontFolder::FontFolder(std::filesystem::path base) : base_(std::move(base)) {}

FontFolder::~FontFolder() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  LiveFolders& live = liveFolders();
  const std::lock_guard lock(live.mutex);
  live.folders.erase(folder_);
}

std::filesystem::path FontFolder::write(std::span<const std::uint8_t> bytes, std::string_view extension) {
  std::error_code ec;
  if (folder_.empty()) {
    if (base_.empty()) base_ = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    LiveFolders& live = liveFolders();
    const std::lock_guard lock(live.mutex);
    removeAbandoned(base_, live.folders);
    std::random_device random;
    const std::string stem = std::string(kPrefix) + std::to_string(ownProcessId()) + "-";
    for (int attempt = 0; attempt < 16 && folder_.empty(); ++attempt) {
      const auto candidate = base_ / (stem + std::to_string(random()));
      if (std::filesystem::create_directory(candidate, ec)) folder_ = candidate;
    }
    if (folder_.empty()) return {};
    live.folders.insert(folder_);
  }
  auto file = folder_ / ("font-" + std::to_string(files_++) + std::string(extension));
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    discard(file);
    return {};
  }
  return file;
}

void FontFolder::discard(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace overlay
