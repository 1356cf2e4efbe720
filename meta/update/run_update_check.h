// The game's side of the update: ask the host, and when a newer version is offered cover the
// window with a notice while the host downloads, verifies and installs it.
//
// The result is one status text, kept by the meta panel: "current" (nothing newer),
// "installing" (the installer was started; normally the program has ended by then) or
// "error: " followed by the failure's message. Nothing else is shown to the player.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "meta/update/update_service.h"

namespace meta {

inline constexpr std::string_view kUpdateCurrent = "current";
inline constexpr std::string_view kUpdateInstalling = "installing";
inline constexpr std::string_view kUpdateErrorPrefix = "error: ";

struct UpdateNotify {
  std::function<void(const std::string&)> notice;
  std::function<void(const std::string&)> toast;  // not used by the desktop program
};

struct UpdateCheckArgs {
  std::string game;     // game id
  std::string title;    // shown in the notice
  std::string version;  // the running version
  std::string base;     // the game server's base address (the host holds the endpoint itself)
};

// "Updating {title} to version {version}…"
std::string updateNoticeText(std::string_view title, std::string_view version);

// Runs the check; `done` receives the status text on the interface thread.
void runUpdateCheck(UpdateService& host, const UpdateCheckArgs& args, const UpdateNotify& notify,
                    std::function<void(std::string status)> done);

// The check bound to a host and the game's arguments, in the shape the meta panel starts it with:
// (notice, toast, done).
using UpdateCheckHook =
    std::function<void(std::function<void(const std::string&)> notice, std::function<void(const std::string&)> toast,
                       std::function<void(std::string status)> done)>;
UpdateCheckHook updateCheckHook(UpdateService& host, UpdateCheckArgs args);

}  // namespace meta
