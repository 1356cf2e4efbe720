// initdb and postgres through posix_spawn, as the postgres user when run as root (setpriv), with
// a bounded wait for the socket to answer.
#include "postgres_process.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

// Creates a throwaway database in a temporary folder and runs one server process on it. The
// constructor finds the programs, makes the folder, runs initdb to completion and then calls
// start(); a failure on the way leaves a message in failure_ and pid_ at -1. After that pid_
// carries the state: start() sets it, stop() ends the process and resets it, and the destructor
// stops the server before deleting the folder. The data survives stop(), so a later start() opens
// the same database.
extern char** environ;

namespace testsupport {

namespace {

namespace fs = std::filesystem;
constexpr int kPort = 5432;  // names the socket file only; nothing listens on TCP
constexpr auto kReadyWait = std::chrono::seconds(30);
constexpr auto kStopWait = std::chrono::seconds(10);

// initdb and postgres: on PATH, or in Debian's versioned folder.
fs::path program(const std::string& name) {
  if (const char* path = std::getenv("PATH")) {
    std::string list = path;
    for (std::size_t at = 0; at <= list.size();) {
      // The last entry has no ':' after it, so the npos from find is cut to the list's size. For
      // "/a:/b" the entries start at 0 and 3, then `at` becomes 6, past the size of 5, and the
      // loop ends.
      const auto end = std::min(list.find(':', at), list.size());
      const fs::path candidate = fs::path(list.substr(at, end - at)) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      at = end + 1;
    }
  }
  // With `ec`, a missing folder gives an empty range instead of an exception, and the empty path
  // is returned.
  std::error_code ec;
  for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const fs::path candidate = version.path() / "bin" / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Spawns the command, as the postgres user when we are root; its output goes to `log`.
pid_t spawn(std::vector<std::string> args, const fs::path& log) {
  if (geteuid() == 0) {
    // setpriv replaces itself with the command, so the pid returned is still the one to signal and
    // wait for. The "--" keeps the command's own options from being read as setpriv's.
    args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=postgres", "--regid=postgres", "--clear-groups", "--"});
  }
  std::vector<char*> argv;
  // These pointers borrow from `args`, so it must not change from here until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child runs these actions in order before the exec: the log is opened with our rights, not
  // the postgres user's, and stderr then joins it. Appending keeps earlier output across a
  // restart.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

}  // namespace

PostgresProcess::PostgresProcess() {
  const fs::path initdb = program("initdb");
  if (initdb.empty() || program("postgres").empty()) {
    missing_ = true;
    failure_ = "PostgreSQL is not installed (initdb and postgres not found); scripts/setup installs it";
    return;
  }
  std::string pattern = (fs::temp_directory_path() / "skidlark-pg-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    failure_ = "cannot make a folder";
    return;
  }
  // Set only once the folder exists, since the destructor removes whatever this names.
  folder_ = pattern;
  if (geteuid() == 0) {
    const passwd* user = getpwnam("postgres");
    // mkdtemp makes the folder for its owner alone, so the postgres user must own it to work
    // inside.
    if (!user || chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
      failure_ = "no postgres user to run PostgreSQL as";
      return;
    }
  }
  const pid_t init = spawn({initdb.string(), "-D", (folder_ / "data").string(), "-U", "postgres", "-A", "trust", "-E",
                            "UTF8", "--no-sync", "--no-instructions"},
                           folder_ / "initdb.log");
  int status = 0;
  // The pid is tested first because waitpid(-1) would wait for any child.
  if (init <= 0 || waitpid(init, &status, 0) != init || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    failure_ = "initdb failed; see " + (folder_ / "initdb.log").string();
    return;
  }
  start();
}

PostgresProcess::~PostgresProcess() {
  stop();
  if (!folder_.empty()) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
}

std::string PostgresProcess::uri() const {
  // libpq takes a host that begins with a slash as the socket's folder, and the port picks the
  // socket file in it.
  return "postgresql:///postgres?host=" + folder_.string() + "&port=" + std::to_string(kPort) + "&user=postgres";
}

bool PostgresProcess::start() {
  if (pid_ > 0) return true;
  // The socket lies in this object's own folder, so several servers can use the same port number
  // at once.
  pid_ = spawn({program("postgres").string(), "-D", (folder_ / "data").string(), "-k", folder_.string(), "-p",
                std::to_string(kPort), "-c", "listen_addresses=", "-c", "max_connections=300", "-c",
                "shared_buffers=32MB", "-c", "fsync=off"},
               folder_ / "postgres.log");
  if (pid_ <= 0) {
    failure_ = "cannot start postgres";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kReadyWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (PQping(uri().c_str()) == PQPING_OK) return true;
    int status = 0;
    // A server that has already exited ends the wait now instead of after the full 30 seconds.
    if (waitpid(pid_, &status, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  failure_ = "postgres did not start; see " + (folder_ / "postgres.log").string();
  stop();
  return false;
}

bool PostgresProcess::stop() {
  if (pid_ <= 0) return false;
  kill(pid_, SIGINT);  // fast shutdown: connections are ended, nothing committed is lost
  const auto deadline = std::chrono::steady_clock::now() + kStopWait;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // Past the deadline the process is killed, and the blocking wait then reaps it.
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
  return true;
}

}  // namespace testsupport
