// The paths of the built-in content table, as the host looks them up (with a leading "/"), and
// where the font files come from in the font package.
#pragma once

#include <string_view>
#include <vector>

namespace content {

const std::vector<std::string_view>& contentTable();

struct FontFile {
  std::string_view tableName;    // under assets/
  std::string_view packageName;  // in the font package's files/ folder
};
const std::vector<FontFile>& fontFiles();

}  // namespace content
