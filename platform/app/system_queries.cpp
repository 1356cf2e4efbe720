#include "platform/app/system_queries.h"

#include <SDL.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>

extern char** environ;
#endif

namespace platform {

#ifndef _WIN32
namespace {

constexpr const char* kSettingsTool = "/usr/bin/gsettings";
constexpr int kSettingsToolTimeoutMs = 1000;

// `gsettings get org.gnome.desktop.interface enable-animations`, started and not yet read.
struct SettingsTool {
  pid_t pid = 0;
  int output = -1;
};

SettingsTool startSettingsTool() {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char tool[] = "gsettings", get[] = "get", schema[] = "org.gnome.desktop.interface", key[] = "enable-animations";
  char* argv[] = {tool, get, schema, key, nullptr};
  SettingsTool started;
  if (posix_spawn(&started.pid, kSettingsTool, &actions, nullptr, argv, environ) == 0) {
    started.output = out[0];
  } else {
    started.pid = 0;
    close(out[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  return started;
}

// What the tool printed ("true" or "false"), or nothing when the tool, the schema or the key is
// missing or the tool does not answer in time.
std::string finishSettingsTool(SettingsTool& started) {
  std::string answer;
  if (started.output < 0) return answer;
  pollfd ready{started.output, POLLIN, 0};
  char buffer[64];
  while (answer.size() < 64 && poll(&ready, 1, kSettingsToolTimeoutMs) > 0) {
    const ssize_t n = read(started.output, buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  kill(started.pid, SIGKILL);  // gone already unless it hung
  waitpid(started.pid, nullptr, 0);
  close(started.output);
  started = {};
  return answer;
}

// Started by startSystemQueries, read by the first question after it.
SettingsTool earlyTool;

}  // namespace
#endif

void startSystemQueries() {
#ifndef _WIN32
  if (earlyTool.output < 0) earlyTool = startSettingsTool();
#endif
}

bool systemCoarsePointer() {
#ifdef _WIN32
  return GetSystemMetrics(SM_MAXIMUMTOUCHES) > 0 && GetSystemMetrics(SM_MOUSEPRESENT) == 0;
#else
  if (SDL_GetNumTouchDevices() <= 0) return false;
  std::ifstream devices("/proc/bus/input/devices");
  std::string line;
  // A line such as "H: Handlers=mouse0 event5" means a mouse is present. If the list cannot be
  // opened the loop never runs, and the touch device alone decides.
  while (std::getline(devices, line))
    if (line.rfind("H: Handlers=", 0) == 0 && line.find("mouse") != std::string::npos) return false;
  return true;
#endif
}

bool systemReducedMotion() {
#ifdef _WIN32
  BOOL animate = TRUE;
  if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0)) return !animate;
  return false;
#else
  // The desktop's own settings tool answers, so the game does not start GLib's settings machinery
  // (a backend module, two threads and about 2 MiB that stay for the whole run) for one boolean.
  // Its path is fixed and its arguments are constants; without it, animations are on.
  SettingsTool tool = earlyTool.output >= 0 ? std::exchange(earlyTool, {}) : startSettingsTool();
  const std::string answer = finishSettingsTool(tool);
  return answer.rfind("false", 0) == 0;
#endif
}

}  // namespace platform
