/*
 * Chains the host's two asynchronous steps, check then install, and reports one status text
 * through `done` from whichever branch ends the chain.
 */
#include "meta/update/run_update_check.h"

#include <utility>

namespace meta {

std::string updateNoticeText(std::string_view title, std::string_view version) {
  return "Updating " + std::string(title) + " to version " + std::string(version) + "\u2026";
}

void runUpdateCheck(UpdateService& host, const UpdateCheckArgs& args, const UpdateNotify& notify,
                    std::function<void(std::string status)> done) {
  // Title and notice are copied because this callback can outlive the arguments; `host` is held by
  // reference and must still exist then.
  host.check([&host, title = args.title, notice = notify.notice, done = std::move(done)](
                 std::optional<UpdateInfo> info, const std::string& error) mutable {
    // Tested before `info`, since a failed check without an offer would otherwise report
    // "current".
    if (!error.empty()) return done(std::string(kUpdateErrorPrefix) + error);
    if (!info) return done(std::string(kUpdateCurrent));
    if (notice) notice(updateNoticeText(title, info->version));
    host.downloadAndInstall(*info, [done = std::move(done)](const std::string& installError) {
      done(installError.empty() ? std::string(kUpdateInstalling) : std::string(kUpdateErrorPrefix) + installError);
    });
  });
}

UpdateCheckHook updateCheckHook(UpdateService& host, UpdateCheckArgs args) {
  // The hook owns `args`, so it can be started repeatedly.
  return [&host, args = std::move(args)](auto notice, auto toast, auto done) {
    runUpdateCheck(host, args, UpdateNotify{std::move(notice), std::move(toast)}, std::move(done));
  };
}

}  // namespace meta
