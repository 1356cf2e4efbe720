/*
 * Creates the updater's temporary files and folders under random names and clears away old ones.
 * The names share one prefix, which is how a later cleanup finds them among other entries in the
 * same folder. Creation insists on a new entry and tries a fresh name when an attempt fails, up to
 * a fixed number of tries. Cleanup skips entries that are links, too recent or, on POSIX systems,
 * owned by another user.
 */
#include "host/updater/temp_output.h"

#include <fcntl.h>
#include <sodium.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <system_error>

#include "platform/net/secure_random.h"

namespace host {

namespace {

constexpr int kAttempts = 8;
// Creation and cleanup both depend on this prefix; after a change, leftovers with the old one are
// no longer found.
constexpr std::string_view kPrefix = "skidlark-update-";

std::string uniqueName() {
  const std::string random = platform::secureRandomBytes(8);
  // Eight random bytes become 16 hex digits, and sodium_bin2hex also writes a terminating zero,
  // hence 17 characters.
  char hex[8 * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, reinterpret_cast<const unsigned char*>(random.data()), random.size());
  return std::string(kPrefix) + hex;
}

// Opens a new file for writing; -1 when it exists or cannot be made.
int openExclusive(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  // O_EXCL makes the existence check and the creation one step, and it also refuses a link at that
  // path. Mode 0600 keeps other users from opening the file, and O_CLOEXEC keeps the descriptor
  // out of programs started later.
  return ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
#endif
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // The cap of 1 GiB keeps each count within the int that _write returns. A write may also take
    // less than it was given, so the loop goes on from what was really written.
    const unsigned chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
#ifdef _WIN32
    const int written = _write(fd, bytes.data(), chunk);
#else
    const auto written = ::write(fd, bytes.data(), chunk);
#endif
    // Zero counts as failure too; otherwise a write that makes no progress would loop forever.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

int closeFile(int fd) {
#ifdef _WIN32
  return _close(fd);
#else
  return ::close(fd);
#endif
}

// Not a link, and on POSIX systems this user's own.
bool ownEntry(const std::filesystem::path& path) {
#ifdef _WIN32
  std::error_code ec;
  return !std::filesystem::is_symlink(path, ec) && !ec;
#else
  struct stat info {};
  // lstat looks at the entry itself, where stat would follow a link and report its target.
  return lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) && info.st_uid == geteuid();
#endif
}

}  // namespace

int removeLeftoverUpdates(const std::filesystem::path& folder, std::filesystem::file_time_type now,
                          std::chrono::seconds minimumAge) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto& path = it->path();
    if (path.filename().string().rfind(kPrefix, 0) != 0 || !ownEntry(path)) continue;
    std::error_code timeError;
    const auto written = std::filesystem::last_write_time(path, timeError);
    // An entry whose time is in the future gives a negative age, so it is kept as long as
    // minimumAge is not negative.
    if (timeError || now - written < minimumAge) continue;
    std::error_code removeError;
    std::filesystem::remove_all(path, removeError);
    if (!removeError) ++removed;
  }
  return removed;
}

bool writeNewFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  const int fd = openExclusive(path);
  if (fd < 0) {
    error = "the update could not be written to " + path.string();
    return false;
  }
  const bool written = writeAll(fd, bytes);
  // The close comes first in the condition so that it happens even after a failed write. It can
  // report a late write error itself, and Windows would not normally remove a file that is still
  // open.
  if (closeFile(fd) != 0 || !written) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    error = "the update could not be written to " + path.string();
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> writeUniqueFile(const std::filesystem::path& folder, std::string_view extension,
                                                     std::string_view bytes, std::string& error) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const auto path = folder / (uniqueName() + std::string(extension));
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || std::filesystem::is_symlink(path, ec)) continue;
    if (writeNewFile(path, bytes, error)) return path;
  }
  // A failed write has already left its own message. This one covers the case where every name
  // tried was already taken.
  if (error.empty()) error = "the update could not be written to " + folder.string();
  return std::nullopt;
}

std::optional<std::filesystem::path> makeUniqueFolder(const std::filesystem::path& parent, std::string& error) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const auto path = parent / uniqueName();
    std::error_code ec;
    // create_directory returns false for a folder that already exists, so the path handed back is
    // one made by this call.
    if (std::filesystem::create_directory(path, ec)) return path;
  }
  error = "the update could not be unpacked into " + parent.string();
  return std::nullopt;
}

}  // namespace host
