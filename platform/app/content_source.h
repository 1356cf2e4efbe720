// Read access to the built-in content, by path ("models/kart-oobi.glb"). The host supplies the
// real table; tests can supply a map. `nullopt` means the path is not there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ContentSource = std::function<std::optional<Bytes>(std::string_view path)>;

}  // namespace platform
