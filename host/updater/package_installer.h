// Puts a verified update package on disk and starts its installer.
//
// Only ever called with bytes whose signature has been checked. The package kind comes from the
// first bytes: an installer program or Windows Installer package is written to a new, uniquely
// named file in the temporary folder; a ZIP archive is unpacked whole into a new temporary
// folder (after every entry name and size has been checked) and its first .exe or .msi entry is
// started. If the installer cannot be started, what was written is removed again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "host/updater/installer_command.h"
#include "host/updater/installer_launcher.h"

namespace host {

struct InstallRequest {
  InstallerOptions options;
  std::filesystem::path tempFolder;
  std::optional<std::string> systemRoot;  // the SYSTEMROOT environment value
  std::uint64_t maxUnpackedBytes = 1ull << 30;
};

struct InstallOutcome {
  std::string error;                        // "" when the installer started
  std::optional<InstallerCommand> command;  // what was handed to the launcher
};

InstallOutcome installPackage(std::span<const std::uint8_t> package, const InstallRequest& request,
                              InstallerLauncher& launcher);

}  // namespace host
