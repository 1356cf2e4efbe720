// Name checks, canonical-path containment and content types for served files.
#include "server/folder_file.h"

#include <algorithm>
#include <array>
#include <utility>

namespace server {

namespace {

constexpr std::size_t kMaxNameLength = 128;

// Refusing a leading dot rules out "." and "..", and the character list leaves out slashes,
// backslashes, colons and percent signs. The explicit ranges do not depend on the locale.
bool plainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
  });
}

}  // namespace

std::optional<std::filesystem::path> fileInFolder(const std::filesystem::path& folder, std::string_view name) {
  namespace fs = std::filesystem;
  if (folder.empty() || !plainName(name)) return std::nullopt;
  std::error_code ec;
  // Both paths are made canonical so they can be compared: links and relative parts are resolved
  // on each side. It also fails for a path that does not exist, which gives the empty result.
  const fs::path root = fs::canonical(folder, ec);
  if (ec) return std::nullopt;
  const fs::path file = fs::canonical(root / name, ec);
  // The parent must be the folder itself, so a link leading into a subfolder is refused as well.
  if (ec || file.parent_path() != root || !fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

// Matches case-sensitively, so ".PNG" gets the fallback. The views point at string literals and
// stay valid after the call.
std::string_view contentTypeFor(const std::filesystem::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTypes{{
      {".json", "application/json"},
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".png", "image/png"},
      {".webp", "image/webp"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".jpg", "image/jpeg"},
  }};
  const std::string extension = file.extension().string();
  for (const auto& [ext, type] : kTypes) {
    if (extension == ext) return type;
  }
  return "application/octet-stream";
}

}  // namespace server
