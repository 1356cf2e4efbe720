// The host's start-up sequence: build the configuration on a thread with an 8 MiB stack, open
// the window, run the game until the window closes. Failures are reported once, on the error
// stream and, where the program is given a way to show it (a message box: a graphical program on
// Windows has no error stream a player sees), on screen too, with the exit statuses the program
// promises:
//   "unable to create thread with 8MiB stack"          -> 1
//   building the configuration failed                  -> 101
//   "skidlark could not start: <reason>"               -> 1
//   the window closed                                  -> 0
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "host/host_config.h"

namespace host {

inline constexpr std::size_t kConfigStackBytes = 8u * 1024u * 1024u;
inline constexpr int kExitConfigFailed = 101;
inline constexpr int kExitStartFailed = 1;

struct StartupSteps {
  // Runs a function on a thread with the given stack; false when the thread cannot be made.
  std::function<bool(std::size_t, const std::function<void()>&)> runOnThread;
  std::function<std::optional<HostConfig>(std::string& error)> buildConfig;
  // Opens the window and runs the game; returns an error text, or "" once the window closed.
  std::function<std::string(const HostConfig&)> runApp;
  // Shows the failure's line (without its newline) to the player; empty: the error stream only.
  std::function<void(const std::string&)> showFailure;
};

StartupSteps defaultStartupSteps(std::function<std::string(const HostConfig&)> runApp);

int runStartup(const StartupSteps& steps, std::ostream& err);

}  // namespace host
