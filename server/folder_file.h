// Serving files from a folder by a name taken from a request path, with nothing that could
// leave the folder: no separators, no leading dot, no link that points outside.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace server {

// The regular file `name` inside `folder`, or nothing when the name is not a plain file name,
// the file is missing, or it resolves outside the folder.
std::optional<std::filesystem::path> fileInFolder(const std::filesystem::path& folder, std::string_view name);

// The Content-Type for a file by its extension (application/octet-stream when unknown).
std::string_view contentTypeFor(const std::filesystem::path& file);

}  // namespace server
