// Runs the game's update check to its end against a given HTTP client, the way the program does:
// runUpdateCheck over a real Updater, with the task queue pumped until a status arrives. The
// temporary folder is pointed at a private folder for the run, so tests can see every file the
// updater writes; the launcher records instead of running.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/updater/updater.h"
#include "platform/app/clock.h"
#include "recording_launcher.h"
#include "signing_fixture.h"

namespace updater_test {

class UpdateRun {
 public:
  UpdateRun();
  ~UpdateRun();
  UpdateRun(const UpdateRun&) = delete;
  UpdateRun& operator=(const UpdateRun&) = delete;

  // The status text runUpdateCheck reports ("(no status)" when none came within 30 s).
  std::string run(platform::HttpClient& http, const host::UpdaterSettings& settings);

  ScratchFolder temp;  // the temporary folder while the object lives
  platform::ManualClock clock;
  platform::TaskQueue tasks{clock};
  RecordingLauncher launcher;
  int ended = 0;
  std::vector<std::string> notices;
  std::vector<host::DownloadEvent> events;

 private:
  std::optional<std::string> oldTmp_;
};

}  // namespace updater_test
