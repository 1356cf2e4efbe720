// The host's updater service: checks the game server for a newer version and installs a
// verified one.
//
// The check and the download go through the HTTPS client (answers arrive on the interface
// thread). Verification, writing the package and starting the installer run on a worker thread
// of the host, which reports back through the task queue; nothing is written before the
// signature has been verified. Once the installer has started the program ends with status 0.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "host/updater/installer_launcher.h"
#include "host/updater/update_manifest.h"
#include "host/updater/updater_settings.h"
#include "meta/update/update_service.h"
#include "platform/app/task_queue.h"
#include "platform/net/http_client.h"

namespace host {

inline constexpr std::string_view kNoValidRelease = "Could not fetch a valid release JSON from the remote";

// Download progress: "Started" with the announced size (when the server gives one), "Progress"
// with the bytes of each piece received, then "Finished".
struct DownloadEvent {
  enum class Kind { Started, Progress, Finished };
  Kind kind = Kind::Started;
  std::optional<std::uint64_t> contentLength;
  std::size_t chunkLength = 0;
};

class Updater final : public meta::UpdateService {
 public:
  using ProgressListener = std::function<void(const DownloadEvent&)>;
  using EndProgram = std::function<void()>;

  // `endProgram` runs on the interface thread once the installer has started; the program's own
  // one ends the process with status 0.
  Updater(platform::TaskQueue& tasks, platform::HttpClient& http, UpdaterSettings settings,
          std::unique_ptr<InstallerLauncher> launcher, EndProgram endProgram);
  ~Updater() override;
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  // The program's updater: default settings, the system's launcher, ending the process.
  static std::unique_ptr<Updater> makeDefault(platform::TaskQueue& tasks, platform::HttpClient& http);

  // Clears, off the interface thread, the packages earlier updates left in the temporary folder
  // (their installers have ended since).
  void clearLeftoverPackages();

  void check(CheckDone done) override;
  void downloadAndInstall(const meta::UpdateInfo& update, InstallDone done) override;
  void setProgressListener(ProgressListener listener) { progress_ = std::move(listener); }

 private:
  struct Pending {
    UpdateManifest manifest;
    PackageRef package;
  };

  void tryEndpoint(std::size_t index, std::string lastError, CheckDone done);
  void offer(UpdateManifest manifest, CheckDone& done);
  void finishDownload(const Pending& pending, platform::HttpResponse response, InstallDone done);
  void report(DownloadEvent::Kind kind, std::optional<std::uint64_t> length, std::size_t chunk) const;

  platform::TaskQueue& tasks_;
  platform::HttpClient& http_;
  UpdaterSettings settings_;
  std::unique_ptr<InstallerLauncher> launcher_;
  EndProgram endProgram_;
  ProgressListener progress_;
  std::map<std::uint64_t, Pending> pending_;
  std::uint64_t nextHandle_ = 1;
  bool installing_ = false;
  std::thread worker_;
  // Answers that arrive after the updater is gone find this expired and do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace host
