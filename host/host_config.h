// The configuration the host builds once at start-up, before the window opens: identity,
// window, network allowance and content. Building it checks what the program cannot run
// without, so a broken build fails at once with a clear message instead of mid-game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/app_identity.h"
#include "host/host_settings.h"
#include "host/window_settings.h"

namespace host {

struct HostConfig {
  SemVer version;
  WindowSettings window;
  HostSettings settings;
  std::vector<std::string> allowedOrigins;  // the only https origins the game may reach
  std::size_t contentEntries = 0;
};

// Builds the configuration from the compiled-in tables. On failure returns nullopt and sets
// `error` to the reason.
std::optional<HostConfig> buildHostConfig(std::string& error);

}  // namespace host
