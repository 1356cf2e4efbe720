// Package kinds by their first bytes, and putting a package on disk: installer programs and
// Windows Installer packages as unique files, ZIP archives unpacked whole, hostile or damaged
// archives refused before anything stays behind, and what earlier updates left cleared.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "host/updater/package_installer.h"
#include "host/updater/package_kind.h"
#include "host/updater/temp_output.h"
#include "recording_launcher.h"
#include "signing_fixture.h"
#include "zip_writer.h"

namespace host {
namespace {

using updater_test::makeZip;
using updater_test::readFile;

// The span points into the string and copies nothing, so the string must outlive each use. The
// casts in install and in the kind cases hold because the argument stays alive for the whole call.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

const std::string kMsiMark("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// The explicit lengths fix how many bytes count. PK00 in front is accepted only when a PK\x03\x04
// record follows it; with PK\x05\x06 there the kind is nullopt. Marks must be whole: seven of the
// eight bytes of kMsiMark give no kind, and ZM shows that the order of the letters matters.
TEST(PackageKind, FromFirstBytes) {
  const struct {
    std::string bytes;
    std::optional<PackageKind> kind;
  } cases[] = {
      {std::string("PK\x03\x04rest", 8), PackageKind::Zip},
      {std::string("PK\x05\x06", 4), PackageKind::Zip},
      {std::string("PK\x07\x08", 4), PackageKind::Zip},
      {std::string("PK00PK\x03\x04", 8), PackageKind::Zip},
      {std::string("PK00PK\x05\x06", 8), std::nullopt},
      {"MZ\x90", PackageKind::Program},
      {kMsiMark + "rest", PackageKind::WindowsInstaller},
      {kMsiMark.substr(0, 7), std::nullopt},
      {"PK", std::nullopt},
      {"", std::nullopt},
      {"#!/bin/sh", std::nullopt},
      {"ZM", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(packageKind(bytesOf(c.bytes)), c.kind) << c.bytes;
}

class PackageInstall : public ::testing::Test {
 protected:
  // Runs installPackage with a private temporary folder, so temp.entryCount() counts just what the
  // call left there. The fixed systemRoot makes the expected msiexec path the same on every
  // machine, and the other request fields keep their defaults.
  InstallOutcome install(const std::string& package) {
    InstallRequest request;
    request.tempFolder = temp.path();
    request.systemRoot = "C:\\Windows";
    return installPackage(bytesOf(package), request, launcher);
  }

  updater_test::ScratchFolder temp;
  // Holds only the latest command, since each open overwrites opened. A test that needs an earlier
  // command has to copy it first.
  updater_test::RecordingLauncher launcher;
};

TEST_F(PackageInstall, ProgramGoesToAUniqueExeFile) {
  const std::string package = "MZ program bytes";
  const auto first = install(package);
  ASSERT_EQ(first.error, "");
  // Must be an ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(launcher.opened);
  const std::filesystem::path path = launcher.opened->program;
  EXPECT_EQ(path.parent_path(), temp.path());
  EXPECT_EQ(path.extension(), ".exe");
  EXPECT_EQ(readFile(path), package);
  EXPECT_EQ(launcher.opened->parameters, "/P /UPDATE /R /ARGS");
  EXPECT_EQ(install(package).error, "");
  // The second install has replaced the recorded command, while path is still a copy from the
  // first, so this compares the two file names. Both files remain afterwards: a successful start
  // does not delete the package the installer runs from.
  EXPECT_NE(launcher.opened->program, path.string());
  EXPECT_EQ(temp.entryCount(), 2u);
}

TEST_F(PackageInstall, WindowsInstallerRunsThroughMsiexec) {
  const std::string package = kMsiMark + "installer database";
  ASSERT_EQ(install(package).error, "");
  EXPECT_EQ(launcher.opened->program, "C:\\Windows\\System32\\msiexec.exe");
  const auto& parameters = launcher.opened->parameters;
  ASSERT_TRUE(parameters.starts_with("/i "));
  // The path starts after the three characters of "/i " and ends at the next space, so it must
  // hold no space itself. For "/i /tmp/a.msi /passive" the space is found at 13, and 13 - 3 = 10
  // characters give /tmp/a.msi.
  const std::string path = parameters.substr(3, parameters.find(' ', 3) - 3);
  EXPECT_EQ(std::filesystem::path(path).extension(), ".msi");
  EXPECT_EQ(readFile(path), package);
  EXPECT_EQ(parameters.substr(3 + path.size()), " /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\"");
}

// The first installer in archive order is started, whichever type it is: bin/Setup.EXE wins over
// the later other.msi, and further down an .msi wins over a later setup.exe. Setup.EXE also shows
// that the extension matches in capitals.
TEST_F(PackageInstall, ZipIsUnpackedAndItsFirstInstallerStarted) {
  for (const bool spanned : {false, true}) {
    const std::string exe = "MZ" + std::string(5000, 'z');
    const auto zip = makeZip(
        {{"readme.txt", "hello", false}, {"bin/", ""}, {"bin/Setup.EXE", exe}, {"bin/other.msi", kMsiMark}}, spanned);
    const auto outcome = install(zip);
    ASSERT_EQ(outcome.error, "") << "spanned " << spanned;
    const std::filesystem::path installer = launcher.opened->program;
    EXPECT_EQ(installer.filename(), "Setup.EXE");
    EXPECT_EQ(readFile(installer), exe);
    // The installer sits in bin/ inside the unpacked folder, so two steps up reach that folder,
    // which must lie directly in the temporary folder. The readme and the second installer prove
    // that the whole archive was unpacked, not just the file to start.
    const auto folder = installer.parent_path().parent_path();
    EXPECT_EQ(folder.parent_path(), temp.path());
    EXPECT_EQ(readFile(folder / "readme.txt"), "hello");
    EXPECT_EQ(readFile(folder / "bin" / "other.msi"), kMsiMark);
    EXPECT_EQ(launcher.opened->parameters, "/P /UPDATE /R /ARGS");
  }
  const auto msiFirst = makeZip({{"pkg/skidlark.msi", kMsiMark + "db"}, {"setup.exe", "MZ"}});
  ASSERT_EQ(install(msiFirst).error, "");
  EXPECT_EQ(launcher.opened->program, "C:\\Windows\\System32\\msiexec.exe");
  EXPECT_NE(launcher.opened->parameters.find("skidlark.msi"), std::string::npos);
}

TEST_F(PackageInstall, RefusedPackagesLeaveNothingBehind) {
  std::string badCrc = makeZip({{"setup.exe", "MZ installer", false}});
  // A ZIP local header has 30 bytes and the name setup.exe 9, so the data starts at offset 39 and
  // byte 40 is the Z of MZ. The headers stay intact and only the checksum can tell.
  badCrc[40] ^= 1;  // a byte of the stored data
  std::string truncated = makeZip({{"setup.exe", "MZ installer"}});
  // Cuts into the 22-byte end record that a ZIP reader needs to find the entries. The first bytes
  // are unchanged, so the package still counts as a ZIP and fails only when it is read.
  truncated.resize(truncated.size() - 10);
  const struct {
    const char* name;
    std::string package;
    std::string error;
  } cases[] = {
      {"unknown format", "#!/bin/sh\nrm -rf /", "invalid updater binary format"},
      {"empty", "", "invalid updater binary format"},
      {"no installer", makeZip({{"readme.txt", "hi"}, {"setup.bat", "x"}}), "holds no .exe or .msi installer"},
      {"empty archive", makeZip({}), "holds no .exe or .msi installer"},
      {"parent path", makeZip({{"../setup.exe", "MZ"}}), "unsafe path: ../setup.exe"},
      {"nested parent", makeZip({{"a/../../setup.exe", "MZ"}}), "unsafe path"},
      {"backslash parent", makeZip({{"a\\..\\..\\setup.exe", "MZ"}}), "unsafe path"},
      {"absolute", makeZip({{"/tmp/setup.exe", "MZ"}}), "unsafe path"},
      {"drive", makeZip({{"C:/setup.exe", "MZ"}}), "unsafe path"},
      {"damaged entry", badCrc, "damaged entry"},
      {"truncated", truncated, "not a readable ZIP archive"},
  };
  for (const auto& c : cases) {
    launcher.opened.reset();
    const auto outcome = install(c.package);
    // Searches for a part of the message, as several cases give only its telling words. The folder
    // is shared by all cases, so one leftover would also fail those after it.
    EXPECT_NE(outcome.error.find(c.error), std::string::npos) << c.name << ": " << outcome.error;
    EXPECT_FALSE(launcher.opened) << c.name;
    EXPECT_EQ(temp.entryCount(), 0u) << c.name;
  }
}

// The launcher records the command and then returns this text, so the failure comes after the
// package is on disk. Both forms are covered, a single file and an unpacked folder, and the
// launcher's message must come back unchanged.
TEST_F(PackageInstall, FailedStartRemovesWhatWasWritten) {
  launcher.failure = "The operation was canceled by the user.";
  EXPECT_EQ(install("MZ program").error, launcher.failure);
  EXPECT_EQ(install(makeZip({{"setup.exe", "MZ"}, {"data.bin", "d"}})).error, launcher.failure);
  EXPECT_EQ(temp.entryCount(), 0u);
}

// What an earlier update left goes once it is old enough that no copy of the game is still
// starting it; anything not named as an update's, or just written, stays.
TEST_F(PackageInstall, LeftoverUpdatesAreRemovedOnceOld) {
  namespace fs = std::filesystem;
  // One time serves both for dating the files and as the present given to removeLeftoverUpdates,
  // so the ages are exact however slowly the test runs.
  const auto now = fs::file_time_type::clock::now();
  const auto leave = [&](const std::string& name, bool folder, std::chrono::minutes age) {
    const fs::path path = temp.path() / name;
    if (folder) {
      fs::create_directory(path);
      std::ofstream(path / "setup.exe") << "MZ";
    } else {
      std::ofstream(path) << "MZ";
    }
    // Has to come last, since writing setup.exe into the folder would set the folder's time back
    // to the present.
    fs::last_write_time(path, now - age);
    return path;
  };
  const fs::path oldProgram = leave("skidlark-update-0123456789abcdef.exe", false, std::chrono::minutes(90));
  const fs::path oldFolder = leave("skidlark-update-fedcba9876543210", true, std::chrono::minutes(90));
  const fs::path fresh = leave("skidlark-update-00000000000000ff.exe", false, std::chrono::minutes(0));
  const fs::path other = leave("other-update.exe", false, std::chrono::minutes(90));
  // The link carries the update prefix and points at a file 90 minutes old, yet both must survive.
  // The later check uses is_symlink because exists would follow the link and test its target.
  fs::create_symlink(other, temp.path() / "skidlark-update-link");
  // With a limit of one minute, the two named entries aged 90 minutes go, which gives 2. The one
  // aged 0 minutes is too new and other-update.exe lacks the prefix. A missing folder, tried at
  // the end, counts as 0 and is no error.
  EXPECT_EQ(removeLeftoverUpdates(temp.path(), now, std::chrono::minutes(1)), 2);
  EXPECT_FALSE(fs::exists(oldProgram));
  EXPECT_FALSE(fs::exists(oldFolder));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::is_symlink(temp.path() / "skidlark-update-link"));
  EXPECT_EQ(removeLeftoverUpdates(temp.path() / "missing", now, std::chrono::minutes(1)), 0);
}

TEST(SystemLauncher, RefusesOutsideWindows) {
#ifndef _WIN32
  const auto launcher = makeSystemInstallerLauncher();
  // Outside Windows the refusal comes back as the error text, even for a program that exists. On
  // Windows this test has an empty body and passes.
  EXPECT_EQ(launcher->open({"/bin/true", ""}), "Installing updates is only supported on Windows");
#endif
}

}  // namespace
}  // namespace host
