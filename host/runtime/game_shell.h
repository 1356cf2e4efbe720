// The running program: opens the window from the configuration and runs the game in it until
// the window closes. Returns an error text when the window or loop cannot start.
#pragma once

#include <string>

#include "host/host_config.h"

namespace host {

std::string runGame(const HostConfig& config);

}  // namespace host
