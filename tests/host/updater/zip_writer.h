// Builds small ZIP archives in memory for the unpacking tests: stored or deflated entries, any
// names (also hostile ones), optionally behind the spanned-archive mark.
#pragma once

#include <string>
#include <vector>

namespace updater_test {

struct ZipFileEntry {
  std::string name;
  std::string bytes;
  bool deflate = true;
};

std::string makeZip(const std::vector<ZipFileEntry>& entries, bool spannedMark = false);

}  // namespace updater_test
