/*
 * Runs the start-up steps in order and turns their outcome into an exit status. The steps are
 * passed in as functions, so the sequence itself knows nothing of threads or windows. The
 * configuration is built first, on its own thread, and the app runs on the calling thread only if
 * that succeeded. Failures of these steps, returned or thrown as standard exceptions, go through
 * one reporting function.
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

namespace {

int fail(const StartupSteps& steps, std::ostream& err, const std::string& line, int status) {
  err << line << "\n";
  err.flush();
  if (steps.showFailure) steps.showFailure(line);
  return status;
}

}  // namespace

int runStartup(const StartupSteps& steps, std::ostream& err) {
  std::optional<HostConfig> config;
  std::string configError;
  bool threw = false;
  const bool started = steps.runOnThread(kConfigStackBytes, [&] {
    // Caught inside the function because an exception does not cross from one thread to another by
    // itself; the text and the flag carry it out. The captured locals can be read afterwards
    // because runOnThread waits for the function to finish.
    try {
      config = steps.buildConfig(configError);
    } catch (const std::exception& e) {
      configError = e.what();
      threw = true;
    }
  });
  if (!started) return fail(steps, err, "unable to create thread with 8MiB stack", kExitStartFailed);
  if (!config || threw) {
    return fail(steps, err,
                "error while building the configuration: " + (configError.empty() ? "unknown error" : configError),
                kExitConfigFailed);
  }
  std::string error;
  try {
    error = steps.runApp(*config);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) return fail(steps, err, "skidlark could not start: " + error, kExitStartFailed);
  return 0;
}

}  // namespace host
