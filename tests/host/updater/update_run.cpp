/*
 * Drives one update check to its status on the calling thread. Constructing an UpdateRun redirects
 * TMPDIR, and destroying it puts the old value back. In between, run can be called repeatedly,
 * each time with a new Updater that reports into the object's shared launcher, notices, events and
 * end counter.
 */
#include "update_run.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "meta/update/run_update_check.h"

namespace updater_test {

namespace {

// Forwards to the run's launcher, since the updater owns its own.
class SharedLauncher final : public host::InstallerLauncher {
 public:
  explicit SharedLauncher(RecordingLauncher& target) : target_(target) {}
  std::string open(const host::InstallerCommand& command) override { return target_.open(command); }

 private:
  RecordingLauncher& target_;
};

}  // namespace

UpdateRun::UpdateRun() {
  // Copied before setenv, which may invalidate the pointer. An empty optional means the variable
  // was unset, so the destructor removes it instead of restoring an empty value.
  if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old;
  setenv("TMPDIR", temp.path().c_str(), 1);
}

UpdateRun::~UpdateRun() {
  if (oldTmp_)
    setenv("TMPDIR", oldTmp_->c_str(), 1);
  else
    unsetenv("TMPDIR");
}

std::string UpdateRun::run(platform::HttpClient& http, const host::UpdaterSettings& settings) {
  launcher.opened.reset();
  host::Updater updater(tasks, http, settings, std::make_unique<SharedLauncher>(launcher), [this] { ++ended; });
  updater.setProgressListener([this](const host::DownloadEvent& e) { events.push_back(e); });
  std::optional<std::string> status;
  // Started the way the meta panel starts it: (notice, toast, done).
  const auto check = meta::updateCheckHook(updater, {"skidlark", "skidlark", "0.1.1", "https://updates.test"});
  check([this](const std::string& text) { notices.push_back(text); }, nullptr,
        [&](std::string s) { status = std::move(s); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!status && std::chrono::steady_clock::now() < deadline) {
    // Verification happens on a worker thread, so an empty queue does not mean the check is over.
    if (tasks.runPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status.value_or("(no status)");
}

}  // namespace updater_test
