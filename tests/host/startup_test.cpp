// Start-up: the configuration thread, the failure reports and their exit statuses.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "host/app_identity.h"
#include "host/startup.h"

using host::HostConfig;
using host::StartupSteps;

namespace {

StartupSteps okSteps(std::string appError = {}) {
  StartupSteps s = host::defaultStartupSteps([appError](const HostConfig&) { return appError; });
  return s;
}

// Threads made without a size get 1 MiB while the guard lives, so that only a thread that
// asks for its own stack size gets more.
class SmallDefaultStacks {
 public:
  SmallDefaultStacks() {
    pthread_getattr_default_np(&saved_);
    pthread_attr_t small;
    pthread_attr_init(&small);
    pthread_attr_setstacksize(&small, 1u << 20);
    pthread_setattr_default_np(&small);
    pthread_attr_destroy(&small);
  }
  ~SmallDefaultStacks() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }

 private:
  pthread_attr_t saved_;
};

std::size_t currentStackSize() {
  pthread_attr_t attr;
  std::size_t stack = 0;
  pthread_getattr_np(pthread_self(), &attr);
  pthread_attr_getstacksize(&attr, &stack);
  pthread_attr_destroy(&attr);
  return stack;
}

}  // namespace

TEST(Startup, ConfigurationIsBuiltOnAThreadWithAnEightMebibyteStack) {
  const SmallDefaultStacks smallDefault;
  StartupSteps s = okSteps();
  std::size_t stack = 0;
  s.buildConfig = [&](std::string& error) {
    stack = currentStackSize();
    return host::buildHostConfig(error);
  };
  std::ostringstream err;
  EXPECT_EQ(host::runStartup(s, err), 0);
  EXPECT_GE(stack, 8u * 1024u * 1024u) << "the configuration thread must ask for its stack, not take the default";
  EXPECT_EQ(err.str(), "");
}

TEST(Startup, FailuresAreReportedOnceWithTheirExitStatus) {
  struct Case {
    const char* name;
    StartupSteps steps;
    int status;
    std::string message;
  };
  StartupSteps noThread = okSteps();
  noThread.runOnThread = [](std::size_t, const std::function<void()>&) { return false; };
  StartupSteps badConfig = okSteps();
  badConfig.buildConfig = [](std::string& e) -> std::optional<HostConfig> {
    e = "no content";
    return std::nullopt;
  };
  StartupSteps throwingConfig = okSteps();
  throwingConfig.buildConfig = [](std::string&) -> std::optional<HostConfig> { throw std::runtime_error("boom"); };
  const Case cases[] = {
      {"thread", noThread, 1, "unable to create thread with 8MiB stack\n"},
      {"config", badConfig, 101, "error while building the configuration: no content\n"},
      {"config throws", throwingConfig, 101, "error while building the configuration: boom\n"},
      {"window", okSteps("No available video device"), 1, "skidlark could not start: No available video device\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(host::runStartup(c.steps, err), c.status) << c.name;
    EXPECT_EQ(err.str(), c.message) << c.name;
  }
}

TEST(Startup, CompiledInConfigurationIsSound) {
  std::string error;
  const auto config = host::buildHostConfig(error);
  ASSERT_TRUE(config.has_value()) << error;
  host::SemVer identity;
  ASSERT_TRUE(host::parseSemVer(host::kVersionText, identity)) << host::kVersionText;
  EXPECT_EQ(config->version.major, identity.major);
  EXPECT_EQ(config->version.minor, identity.minor);
  EXPECT_EQ(config->version.patch, identity.patch);
  EXPECT_EQ(config->window.title, "skidlark");
  EXPECT_EQ(config->window.width, 1100);
  EXPECT_EQ(config->window.height, 800);
  EXPECT_EQ(config->window.minWidth, 360);
  EXPECT_EQ(config->window.minHeight, 520);
  EXPECT_EQ(config->allowedOrigins.size(), 2u);
  for (const auto& o : config->allowedOrigins) EXPECT_EQ(o.rfind("https://", 0), 0u) << o;
}

TEST(Startup, SemanticVersionsParse) {
  const std::pair<const char*, bool> cases[] = {
      {"0.1.1", true}, {"10.20.30", true}, {"1.0.0-beta.1", true}, {"1.0.0+build.5", true},
      {"1.0", false},  {"01.0.0", false},  {"1.0.0-", false},      {"v1.0.0", false},
      {"", false},     {"1.0.0.0", false}, {"a.b.c", false},
  };
  for (const auto& [text, ok] : cases) {
    host::SemVer v;
    EXPECT_EQ(host::parseSemVer(text, v), ok) << text;
  }
}

// The real program started as a player would where no display can be opened (no video driver
// chosen, whatever SDL may fall back to): one line on the error stream and a failure status. A
// program that kept running with nothing on screen is stopped after 60 s and fails the test.
TEST(Startup, ProgramWithoutADisplayReportsWhyItCouldNotStart) {
  // A desktop session always has its runtime folder; a test runner may not, and without one the
  // Wayland library prints a complaint of its own.
  std::string runtime;
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR")) {
    runtime = dir;
  } else {
    char made[] = "/tmp/skidlark-runtime-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    runtime = made;
  }
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR='" + runtime +
                          "' timeout 60 " + SKIDLARK_EXE + " 2>&1 </dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 256> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(out.rfind("skidlark could not start: ", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}
