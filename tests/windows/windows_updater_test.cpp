// The updater's launcher on Windows: the shell starts the downloaded installer, and the installer
// reads back exactly the switches and program arguments the updater meant.
#include <gtest/gtest.h>
#include <windows.h>  // first: the shell's header builds on its types

#include <shellapi.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/updater/installer_command.h"
#include "host/updater/installer_launcher.h"
#include "wide_text.h"

namespace fs = std::filesystem;
using windows_test::narrow;
using windows_test::widen;

namespace {

// The first line the probe wrote, waiting for it to appear.
std::string probeLine(const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (std::getline(in, line) && in.good()) return line;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

// The arguments after the program name, as Windows' own parser splits a command line.
std::vector<std::string> argumentsOf(const std::string& commandLine) {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(widen(commandLine).c_str(), &count);
  std::vector<std::string> out;
  for (int i = 1; i < count; ++i) out.push_back(narrow(argv[i]));
  LocalFree(argv);
  return out;
}

class SystemLauncher : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = fs::temp_directory_path() / fs::path(u8"skidlark update \u00dc\u00e9") / test;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  // A copy of the stand-in installer in its own folder, where it writes probe.txt.
  fs::path installerIn(const std::string& folder) {
    fs::create_directories(dir / folder);
    const fs::path installer = dir / folder / "skidlark 0.1.2 setup.exe";
    fs::copy_file(fs::path(widen(SKIDLARK_INSTALLER_PROBE)), installer);
    return installer;
  }
  fs::path dir;
};

TEST_F(SystemLauncher, InstallerReadsBackTheSwitchesAndTheProgramsArguments) {
  const std::vector<std::string> own{"--store", "C:\\Users\\\u00c5sa Berg\\data", "say \"hi\"", "trailing\\", "",
                                     "a\\\\\"b"};
  struct Case {
    host::InstallMode mode;
    std::vector<std::string> switches;
  };
  const Case cases[] = {
      {host::InstallMode::Passive, {"/P", "/UPDATE", "/R", "/ARGS"}},
      {host::InstallMode::Quiet, {"/S", "/UPDATE", "/R", "/ARGS"}},
      {host::InstallMode::BasicUi, {"/UPDATE", "/ARGS"}},
  };
  const auto launcher = host::makeSystemInstallerLauncher();
  for (const auto& c : cases) {
    const fs::path installer = installerIn(c.switches.front().substr(1));
    const auto command = host::programInstallerCommand(narrow(installer.wstring()), {c.mode, true, own, {}});
    ASSERT_EQ(launcher->open(command), "") << command.parameters;
    const std::string line = probeLine(installer.parent_path() / "probe.txt");
    ASSERT_FALSE(line.empty()) << "the installer did not start: " << command.parameters;
    std::vector<std::string> expected = c.switches;
    expected.insert(expected.end(), own.begin(), own.end());
    EXPECT_EQ(argumentsOf(line), expected) << line;
  }
}

TEST_F(SystemLauncher, MissingInstallerIsReportedWithTheSystemsReason) {
  const std::string missing = narrow((dir / "gone.exe").wstring());
  const std::string error = host::makeSystemInstallerLauncher()->open({missing, "/P /UPDATE"});
  EXPECT_FALSE(error.empty());
}

}  // namespace
