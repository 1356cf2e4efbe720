// Addresses the program talks to. Compiled in: there is no configuration file.
#pragma once

#include <string_view>

namespace host {

struct HostSettings {
  std::string_view gameServer = "https://games.lumora.app";
  std::string_view makerSite = "https://lumora.app";
  std::string_view sharePage = "https://wa.me/";
};

}  // namespace host
