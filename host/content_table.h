// The built-in content table: every file the game shows, compiled into the executable as Brotli
// streams, handed out decompressed. A path that is not in the table yields the main interface
// entry, never an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/content_source.h"

namespace host {

inline constexpr std::string_view kMainEntryPath = "/index.html";

struct ContentEntry {
  std::string path;         // the table key, with its leading "/"
  std::string contentType;  // by extension
  std::vector<std::uint8_t> bytes;
};

class ContentTable {
 public:
  // Trims "/" at both ends and looks the path up; unknown paths give the main interface entry.
  // Returns nullopt only when the table itself is broken (no main entry, a corrupt stream).
  static std::optional<ContentEntry> lookup(std::string_view path);
  // True when the exact path (after trimming) is in the table.
  static bool contains(std::string_view path);
  // Every key of the table, sorted.
  static std::vector<std::string> paths();
  // A content source that yields only exact matches (the game's loaders want a clear miss).
  static platform::ContentSource source();
};

std::string contentTypeFor(std::string_view path);
std::string trimSlashes(std::string_view path);

}  // namespace host
