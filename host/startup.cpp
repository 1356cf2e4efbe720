/*
 * Runs the injected steps in order and turns each failure into one message and an exit status. The
 * configuration is built on the helper thread, while the app runs on the calling thread.
 */
#include "host/startup.h"

#include "host/stack_thread.h"

namespace host {

StartupSteps defaultStartupSteps(std::function<std::string(const HostConfig&)> runApp) {
  StartupSteps steps;
  steps.runOnThread = runOnThreadWithStack;
  steps.buildConfig = buildHostConfig;
  steps.runApp = std::move(runApp);
  return steps;
}

int runStartup(const StartupSteps& steps, std::ostream& err) {
  std::optional<HostConfig> config;
  std::string configError;
  bool threw = false;
  // The lambda writes to this function's locals by reference, so runOnThread must not return true
  // before the lambda has finished. Exceptions are caught inside because they cannot cross to the
  // calling thread.
  const bool started = steps.runOnThread(kConfigStackBytes, [&] {
    try {
      config = steps.buildConfig(configError);
    } catch (const std::exception& e) {
      configError = e.what();
      threw = true;
    }
  });
  if (!started) {
    err << "unable to create thread with 8MiB stack\n";
    return kExitStartFailed;
  }
  if (!config || threw) {
    err << "error while building the configuration: " << (configError.empty() ? "unknown error" : configError) << "\n";
    return kExitConfigFailed;
  }
  std::string error;
  try {
    error = steps.runApp(*config);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) {
    err << "skidlark could not start: " << error << "\n";
    return kExitStartFailed;
  }
  return 0;
}

}  // namespace host
