// The game's own page at /skidlark/, where shared links lead, when no page folder is given.
#pragma once

#include <string_view>

namespace server {

std::string_view builtInGamePage();

}  // namespace server
