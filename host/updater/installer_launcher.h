// Starts an update's installer through the system shell's "open" operation.
//
// The updater only ever talks to this interface, so tests hand it a launcher that records the
// command instead of running it. The system launcher uses ShellExecuteW on Windows (shown
// normally; the installer asks for elevation itself); elsewhere installers cannot run and it
// refuses with an error.
#pragma once

#include <memory>
#include <string>

#include "host/updater/installer_command.h"

namespace host {

class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  // Returns "" once the shell reports that the installer started, otherwise the reason.
  virtual std::string open(const InstallerCommand& command) = 0;
};

std::unique_ptr<InstallerLauncher> makeSystemInstallerLauncher();

}  // namespace host
