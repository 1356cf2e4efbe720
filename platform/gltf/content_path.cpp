/*
 * Resolves a model's relative references as text, without touching a file system. The joined path
 * is cut at either kind of slash into a stack of parts, which ".." pops, and is rebuilt with
 * forward slashes.
 */
#include "platform/gltf/content_path.h"

#include <vector>

namespace gltf {

std::optional<std::string> contentPath(std::string_view folder, std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return std::nullopt;
  if (relative.find(':') != std::string_view::npos) return std::nullopt;  // drive letters, schemes
  std::string joined(folder);
  if (!joined.empty()) joined += '/';
  joined += relative;
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      // Nothing left to pop means the path climbs above the root: from "models", "../a.png" gives
      // "a.png" but "../../a.png" is refused.
      if (parts.empty()) return false;
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
    part.clear();
    return true;
  };
  for (char c : joined) {
    if (c == '/' || c == '\\') {
      if (!flush()) return std::nullopt;
    } else if (c == '\0') {
      return std::nullopt;
    } else {
      part += c;
    }
  }
  // The last part has no slash after it, so it is flushed here.
  if (!flush() || parts.empty()) return std::nullopt;
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '/';
    out += p;
  }
  return out;
}

std::string folderOf(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

}  // namespace gltf
