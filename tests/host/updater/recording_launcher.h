// A launcher that records the command it would have started, and can be told to fail.
#pragma once

#include <optional>
#include <string>

#include "host/updater/installer_launcher.h"

namespace updater_test {

class RecordingLauncher final : public host::InstallerLauncher {
 public:
  std::string open(const host::InstallerCommand& command) override {
    opened = command;
    return failure;
  }

  std::optional<host::InstallerCommand> opened;
  std::string failure;
};

}  // namespace updater_test
