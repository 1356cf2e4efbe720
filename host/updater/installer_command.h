// The command that starts an update's installer, as the shell's "open" operation receives it.
//
// An installer program gets the install-mode switch ("/P" passive, "/S" quiet, none for the basic
// interface), "/UPDATE", and, when the program should start again afterwards, "/R" (passive and
// quiet only), "/ARGS" and the program's own arguments. A Windows Installer package runs through
// msiexec.exe from %SYSTEMROOT%\System32 with "/i", the package, the mode switch ("/passive",
// "/quiet", "/qb+"), "/promptrestart", the configured arguments and, for a restart,
// AUTOLAUNCHAPP=True and LAUNCHAPPARGS="...". Arguments are quoted by the Windows command-line
// rules so that the installer reads back exactly what was meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class InstallMode { Passive, BasicUi, Quiet };

struct InstallerCommand {
  std::string program;     // the file the shell opens
  std::string parameters;  // its command line after the program
};

struct InstallerOptions {
  InstallMode mode = InstallMode::Passive;
  bool relaunch = true;                    // start the program again once installed
  std::vector<std::string> programArgs;    // the running program's own arguments
  std::vector<std::string> installerArgs;  // configured extra installer arguments
};

// One argument quoted so that the Windows command-line parser reads it back unchanged.
std::string quoteWindowsArgument(std::string_view arg);
// Arguments quoted and joined by spaces.
std::string joinWindowsArguments(const std::vector<std::string>& args);

InstallerCommand programInstallerCommand(const std::string& installerPath, const InstallerOptions& options);
// `systemRoot` is the SYSTEMROOT environment value (nullopt when it is not set).
InstallerCommand msiInstallerCommand(const std::string& packagePath, const InstallerOptions& options,
                                     const std::optional<std::string>& systemRoot);

}  // namespace host
