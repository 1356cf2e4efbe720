// The paths of the built-in content table, as the host looks them up (with a leading "/").
#pragma once

#include <string_view>
#include <vector>

namespace content {

const std::vector<std::string_view>& contentTable();

}  // namespace content
