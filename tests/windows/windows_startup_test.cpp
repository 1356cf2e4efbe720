// Start-up on Windows: the real start-up steps build the compiled-in configuration (content table
// included) on a thread that Windows gives its full 8 MiB, while the main thread keeps 1 MiB.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>

#include "host/startup.h"

namespace {

ULONG_PTR stackReserve() {
  ULONG_PTR low = 0, high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return high - low;
}

}  // namespace

TEST(WindowsStartup, RealStepsBuildTheConfigurationOnAnEightMebibyteThread) {
  host::StartupSteps steps = host::defaultStartupSteps([](const host::HostConfig& config) -> std::string {
    if (config.window.title != "skidlark") return "title " + std::string(config.window.title);
    if (config.window.width != 1100 || config.window.height != 800) return "wrong window size";
    return {};
  });
  ULONG_PTR configStack = 0;
  const auto build = steps.buildConfig;
  steps.buildConfig = [&](std::string& error) {
    configStack = stackReserve();
    return build(error);
  };
  std::ostringstream err;
  EXPECT_EQ(host::runStartup(steps, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_GE(configStack, host::kConfigStackBytes);
  EXPECT_LT(stackReserve(), host::kConfigStackBytes) << "the main thread keeps its own, smaller stack";
}
