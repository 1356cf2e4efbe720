// New, uniquely named files and folders in the system's temporary folder for a verified update.
//
// Names carry random bytes and are created exclusively, so an existing file (or a link planted
// under a guessed name) is never opened or overwritten. A file whose writing fails is removed.
#pragma once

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

}  // namespace host
