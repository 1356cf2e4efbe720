// What the game needs from the host's updater: a check for a newer version and, for an offered
// one, the download, verification and install. Both complete later on the interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace meta {

// A newer version the host offers.
struct UpdateInfo {
  std::string currentVersion;
  std::string version;
  std::optional<std::string> date;  // RFC 3339, when the manifest gives one
  std::optional<std::string> body;  // the release notes
  std::string rawJson;              // the whole manifest as received
  std::uint64_t handle = 0;         // the host's pending update, named for the install
};

class UpdateService {
 public:
  // `error` is "" on success; `info` is nullopt when no newer version is offered.
  using CheckDone = std::function<void(std::optional<UpdateInfo> info, std::string error)>;
  // Runs only when the install failed, or when the program was not ended after a successful
  // start of the installer; `error` is "" in that second case.
  using InstallDone = std::function<void(std::string error)>;

  virtual ~UpdateService() = default;
  virtual void check(CheckDone done) = 0;
  virtual void downloadAndInstall(const UpdateInfo& update, InstallDone done) = 0;
};

}  // namespace meta
