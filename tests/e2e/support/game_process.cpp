/*
 * Runs a program as a child process with its standard input and output on pipes, so that a test
 * can talk to it line by line. The constructor starts the child with its own data folder, and the
 * destructor kills it before closing the pipes. Answers carry no link to the line that asked for
 * them: they are matched by order alone, so one that misses its timeout is read by a later call.
 */
#include "support/game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace e2e {

GameProcess::GameProcess(const std::string& exe, const std::filesystem::path& dataHome,
                         const std::vector<std::string>& extraEnv) {
  int toChild[2], fromChild[2];
  if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    // Inherited values are dropped so that the ones added below are the only ones from here; 14 is
    // the length of the prefix.
    if (std::strncmp(*e, "XDG_DATA_HOME=", 14) == 0) continue;
    // The sanitizer's leak report at exit is the unit tests' business, not the window tests'.
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0) continue;
    env.emplace_back(*e);
  }
  env.push_back("XDG_DATA_HOME=" + dataHome.string());
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  for (const auto& e : extraEnv) env.push_back(e);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(toChild[0], 0);
    ::dup2(fromChild[1], 1);
    ::close(toChild[1]);
    ::close(fromChild[0]);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    ::execve(exe.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  ::signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() {
  kill();
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
}

bool GameProcess::running() {
  // A child can be reaped only once, so a stored status ends the matter before another waitpid.
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    // An exit code is kept as it is (127 when execve failed); death by a signal becomes -1.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return true;
}

std::optional<int> GameProcess::waitExit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (!running()) return status_;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

void GameProcess::kill() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = -1;
  }
}

void GameProcess::send(const std::string& line) {
  const std::string l = line + "\n";
  [[maybe_unused]] auto n = ::write(in_, l.data(), l.size());
}

std::optional<std::string> GameProcess::readLine(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Looks in the buffer before the clock: after "ok\nph", "ok" is returned at once and "ph"
    // waits for the next call.
    if (const auto nl = buffered_.find('\n'); nl != std::string::npos) {
      std::string line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, where the deadline decides.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return std::nullopt;
    buffered_.append(buf, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> GameProcess::command(const std::string& line, std::chrono::milliseconds timeout) {
  send(line);
  return readLine(timeout);
}

TempDir::TempDir(const std::string& tag) {
  path_ = std::filesystem::temp_directory_path() / ("skidlark-e2e-" + tag + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace e2e
