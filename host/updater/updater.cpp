/*
 * Asks the configured endpoints in turn for a manifest, offers the version it describes, and
 * downloads, verifies and starts its package on request. A check runs from check through
 * tryEndpoint to offer, which stores the result in pending_ under a handle; downloadAndInstall
 * needs that handle and continues in finishDownload. One thread member, worker_, serves both the
 * cleanup and the installation, so it is joined before each reuse. Throughout, an empty error text
 * means that nothing failed. Callbacks that may outlive the updater hold a weak pointer to alive_
 * and test it before touching a member.
 */
#include "host/updater/updater.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <system_error>

#include "host/updater/package_installer.h"
#include "host/updater/package_verifier.h"
#include "host/updater/temp_output.h"

namespace host {

namespace {

// The name is compared in lower case only, and the whole value must be a number that fits: "1024"
// gives 1024, while "1024 " is skipped and the search goes on.
std::optional<std::uint64_t> contentLength(const platform::HttpResponse& response) {
  for (const auto& [name, value] : response.headers) {
    if (name != "content-length") continue;
    std::uint64_t length = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    if (ec == std::errc() && ptr == value.data() + value.size()) return length;
  }
  return std::nullopt;
}

// Keeps an unset variable (nullopt) apart from an empty one, and copies the text out of the
// environment's own storage.
std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Everything after the download, off the interface thread: verify, then write and start.
std::string verifyAndInstall(std::span<const std::uint8_t> package, const std::string& publicKey,
                             const std::string& signature, const std::string& version, InstallRequest request,
                             InstallerLauncher& launcher) {
  // Each step returns its error text at once, so the temporary folder is looked up only for a
  // package that passed verification.
  std::string error;
  const auto key = MinisignPublicKey::decodeSetting(publicKey, error);
  if (!key) return error;
  error = verifyPackage(package, *key, signature, version);
  if (!error.empty()) return error;
  std::error_code ec;
  // The error_code form is used because an exception leaving the worker thread would terminate the
  // program.
  request.tempFolder = std::filesystem::temp_directory_path(ec);
  if (ec) return "the temporary folder could not be found: " + ec.message();
  request.systemRoot = environmentValue("SYSTEMROOT");
  return installPackage(package, request, launcher).error;
}

}  // namespace

Updater::Updater(platform::TaskQueue& tasks, platform::HttpClient& http, UpdaterSettings settings,
                 std::unique_ptr<InstallerLauncher> launcher, EndProgram endProgram)
    : tasks_(tasks),
      http_(http),
      settings_(std::move(settings)),
      launcher_(std::move(launcher)),
      endProgram_(std::move(endProgram)) {}

// The thread captures nothing of the updater. With the one-minute limit, a leftover written 40
// seconds ago stays and one written 60 seconds ago is removed.
void Updater::clearLeftoverPackages() {
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([] {
    std::error_code ec;
    const auto folder = std::filesystem::temp_directory_path(ec);
    if (!ec) removeLeftoverUpdates(folder, std::filesystem::file_time_type::clock::now(), std::chrono::minutes(1));
  });
}

// The worker reads settings_ and launcher_ through this, so it must end before the members go.
// This can block until a running installation step returns.
Updater::~Updater() {
  if (worker_.joinable()) worker_.join();
}

std::unique_ptr<Updater> Updater::makeDefault(platform::TaskQueue& tasks, platform::HttpClient& http) {
  auto updater = std::make_unique<Updater>(tasks, http, defaultUpdaterSettings(), makeSystemInstallerLauncher(), [] {
    // The installer replaces this program; everything the game keeps is already stored.
    std::fflush(nullptr);
    // Skips destructors and exit handlers, so the worker is not joined here. It need not flush
    // open streams either, hence the explicit flush before it.
    std::_Exit(0);
  });
  updater->clearLeftoverPackages();
  return updater;
}

// All endpoints are tested before the first request, so a single insecure one stops the whole
// check. These early failures are posted, so done does not run inside this call.
void Updater::check(CheckDone done) {
  for (const auto& endpoint : settings_.endpoints) {
    if (!isSecureEndpoint(endpoint)) {
      tasks_.post([done = std::move(done)] { done(std::nullopt, std::string(kInsecureEndpoint)); });
      return;
    }
  }
  if (settings_.endpoints.empty()) {
    tasks_.post([done = std::move(done)] { done(std::nullopt, std::string(kNoValidRelease)); });
    return;
  }
  tryEndpoint(0, {}, std::move(done));
}

// Calls itself with the next index after a failed request or an unreadable manifest. Only a parse
// error replaces lastError: if the first endpoint sends a bad manifest and the second cannot be
// reached, the first one's parse error is reported.
void Updater::tryEndpoint(std::size_t index, std::string lastError, CheckDone done) {
  if (index >= settings_.endpoints.size()) {
    done(std::nullopt, lastError.empty() ? std::string(kNoValidRelease) : lastError);
    return;
  }
  platform::HttpRequest request;
  request.url = settings_.endpoints[index];
  request.headers = {{"Accept", "application/json"}};
  request.noCache = true;
  request.connectTimeoutMs = settings_.connectTimeoutMs;
  request.totalTimeoutMs = settings_.checkTimeoutMs;
  request.maxBytes = settings_.maxManifestBytes;
  http_.send(std::move(request), [this, alive = std::weak_ptr(alive_), index, lastError = std::move(lastError),
                                  done = std::move(done)](const platform::HttpResponse& response) mutable {
    if (alive.expired()) return;
    if (!response.ok()) return tryEndpoint(index + 1, std::move(lastError), std::move(done));
    // No content means no update: the check ends without an error and later endpoints are not
    // asked.
    if (response.status == 204) return done(std::nullopt, {});
    std::string error;
    auto manifest = UpdateManifest::parse(response.body, error);
    if (!manifest) return tryEndpoint(index + 1, std::move(error), std::move(done));
    // The first manifest that parses decides the result, even if it offers nothing or has no
    // suitable package.
    offer(std::move(*manifest), done);
  });
}

void Updater::offer(UpdateManifest manifest, CheckDone& done) {
  const auto current = SemanticVersion::parse(settings_.currentVersion);
  if (!current) return done(std::nullopt, "the running version " + settings_.currentVersion + " is not valid");
  // With 2.1.0 running, a manifest for 2.0.0 is offered only when downgrades are allowed; an equal
  // version never is.
  const bool offered = settings_.allowDowngrades ? manifest.version != *current : manifest.version > *current;
  if (!offered) return done(std::nullopt, {});
  std::vector<std::string_view> keys(settings_.platformKeys.begin(), settings_.platformKeys.end());
  std::string error;
  auto package = manifest.selectPackage(keys, error);
  if (!package) return done(std::nullopt, error);

  meta::UpdateInfo info;
  info.currentVersion = settings_.currentVersion;
  info.version = manifest.versionText;
  info.date = manifest.pubDate;
  info.body = manifest.notes;
  info.rawJson = manifest.rawJson;
  info.handle = nextHandle_++;
  // The manifest is moved only after info has copied from it. Entries are never erased and map
  // nodes do not move, so downloadAndInstall can keep a reference to one during the download.
  pending_.emplace(info.handle, Pending{std::move(manifest), std::move(*package)});
  done(std::move(info), {});
}

// Only the handle of update is used; the address and signature come from the stored entry.
// installing_ stays set until the download fails or the worker's result is handled, which keeps a
// second installation out.
void Updater::downloadAndInstall(const meta::UpdateInfo& update, InstallDone done) {
  const auto it = pending_.find(update.handle);
  if (it == pending_.end() || installing_) {
    tasks_.post([done = std::move(done), busy = installing_] {
      done(busy ? "an update is already being installed" : "no such update was offered");
    });
    return;
  }
  installing_ = true;
  platform::HttpRequest request;
  request.url = it->second.package.url;
  request.headers = {{"Accept", "application/octet-stream"}};
  request.connectTimeoutMs = settings_.connectTimeoutMs;
  request.totalTimeoutMs = settings_.downloadTimeoutMs;
  request.maxBytes = settings_.maxPackageBytes;
  http_.send(std::move(request), [this, alive = std::weak_ptr(alive_), &pending = it->second,
                                  done = std::move(done)](platform::HttpResponse response) mutable {
    if (alive.expired()) return;
    finishDownload(pending, std::move(response), std::move(done));
  });
}

// The body is already complete here, so the three progress events follow one another directly,
// before verification. A failed download sends none, and clears installing_ before done so that
// the callback may try again.
void Updater::finishDownload(const Pending& pending, platform::HttpResponse response, InstallDone done) {
  if (!response.error.empty() || response.status < 200 || response.status >= 300) {
    installing_ = false;
    done(response.error.empty() ? "Download request failed with status: " + std::to_string(response.status)
                                : response.error);
    return;
  }
  report(DownloadEvent::Kind::Started, contentLength(response), 0);
  report(DownloadEvent::Kind::Progress, std::nullopt, response.body.size());
  report(DownloadEvent::Kind::Finished, std::nullopt, 0);

  InstallRequest request;
  request.options = settings_.installer;
  // Assigning to a thread that is still joinable would terminate the program; the startup cleanup
  // may still be running.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, alive = std::weak_ptr(alive_), body = std::move(response.body),
                         signature = pending.package.signature, version = pending.manifest.versionText,
                         request = std::move(request), done = std::move(done)]() mutable {
    // The span only views body, which the thread's own closure keeps alive until the work is over.
    const std::span<const std::uint8_t> package(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    std::string error =
        verifyAndInstall(package, settings_.publicKey, signature, version, std::move(request), *launcher_);
    // Posted back so that installing_ and the callbacks are not touched from the worker thread.
    tasks_.post([this, alive = std::move(alive), error = std::move(error), done = std::move(done)] {
      if (alive.expired()) return;
      installing_ = false;
      // Runs before done, so an endProgram_ that ends the process means done is not called after a
      // success.
      if (error.empty() && endProgram_) endProgram_();
      done(error);
    });
  });
}

void Updater::report(DownloadEvent::Kind kind, std::optional<std::uint64_t> length, std::size_t chunk) const {
  // Calling an empty std::function would throw, so a missing listener is skipped.
  if (progress_) progress_(DownloadEvent{kind, length, chunk});
}

}  // namespace host
