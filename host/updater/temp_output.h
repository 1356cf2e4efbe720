// New, uniquely named files and folders in the system's temporary folder for a verified update.
//
// Names carry random bytes and are created exclusively, so an existing file (or a link planted
// under a guessed name) is never opened or overwritten. A file whose writing fails is removed.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Creates `folder`/skidlark-update-<random><extension> holding `bytes`.
std::optional<std::filesystem::path> writeUniqueFile(const std::filesystem::path& folder, std::string_view extension,
                                                     std::string_view bytes, std::string& error);

// Creates an empty folder `parent`/skidlark-update-<random>.
std::optional<std::filesystem::path> makeUniqueFolder(const std::filesystem::path& parent, std::string& error);

// Writes `bytes` to a file that must not exist yet.
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Removes what earlier updates left in `folder`: the files and folders named as above that were
// last written at least `minimumAge` before `now` (younger ones may belong to an update another
// copy of the game is starting). One the system will not let go, such as an installer that still
// runs, stays for a later start. Returns how many were removed.
int removeLeftoverUpdates(const std::filesystem::path& folder, std::filesystem::file_time_type now,
                          std::chrono::seconds minimumAge);

}  // namespace host
