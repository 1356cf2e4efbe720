// Addresses the program talks to. Compiled in from the build's settings (there is no
// configuration file); see the generated server_settings.h for where each value comes from.
#pragma once

#include <string>

#include "host/server_settings.h"

namespace host {

struct HostSettings {
  std::string gameServer = gameServerAddress();
  std::string makerSite = std::string(kMakerSite);
  std::string sharePage = std::string(kSharePage);
};

}  // namespace host
