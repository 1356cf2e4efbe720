// Reduced motion on Linux comes from the desktop's settings as its own tool reads them. GLib's
// key-file backend stands in for the desktop's store here, so the real tool reads a real setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/system_queries.h"

namespace platform {
namespace {

class ReducedMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/gsettings")) GTEST_SKIP() << "no gsettings on this machine";
    folder = std::filesystem::temp_directory_path() / ("skidlark-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "glib-2.0" / "settings");
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("GSETTINGS_BACKEND");
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(folder);
  }
  void store(const std::string& text) { std::ofstream(folder / "glib-2.0" / "settings" / "keyfile") << text; }

  std::filesystem::path folder;
};

TEST_F(ReducedMotionTest, FollowsTheDesktopsAnimationSetting) {
  struct Case {
    const char* stored;
    bool reduced;
  } cases[] = {
      {"[org/gnome/desktop/interface]\nenable-animations=false\n", true},
      {"[org/gnome/desktop/interface]\nenable-animations=true\n", false},
      {"", false},                                                      // never set: the default, animations on
      {"[org/gnome/desktop/interface]\nenable-animations=7\n", false},  // unreadable: the default
  };
  for (const Case& c : cases) {
    store(c.stored);
    EXPECT_EQ(systemReducedMotion(), c.reduced) << c.stored;
  }
}

}  // namespace
}  // namespace platform
