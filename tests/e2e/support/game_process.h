// Starts the real game executable for end-to-end tests, with its own data folder, and talks to
// it: standard input and output (the debug console), its exit status.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class GameProcess {
 public:
  // `dataHome` becomes XDG_DATA_HOME, so the game's store lives in a folder of the test's own.
  GameProcess(const std::string& exe, const std::filesystem::path& dataHome,
              const std::vector<std::string>& extraEnv = {});
  ~GameProcess();

  pid_t pid() const { return pid_; }
  bool running();
  // Waits for the process to end; the exit status, or nullopt on timeout or a signal.
  std::optional<int> waitExit(std::chrono::milliseconds timeout);
  void kill();

  // Debug console: sends one line and reads one answer line.
  void send(const std::string& line);
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  std::optional<std::string> command(const std::string& line,
                                     std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffered_;
  std::optional<int> status_;
};

// A fresh folder under the system's temporary folder, removed when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& tag);
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace e2e
