// Spawns the server with its stdout on a pipe and reads the "listening on" line (bounded wait).
#include "game_server_fixture.h"

#include "postgres_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

// Runs the real server as a child process for as long as a fixture object lives. The constructor
// settles the data folder and the store, builds the command line, spawns the server and blocks
// until its port appears on the pipe. Nothing is thrown when a step there reports failure: the
// reason goes into failure_ and pid_ ends at -1, so callers must check running() before using the
// port. Stopping resets pid_, which lets a test stop the server early and still leave the
// destructor to tidy up.
extern char** environ;

namespace testsupport {

namespace {

constexpr int kStartTimeoutMs = 30'000;
constexpr int kStopTimeoutMs = 5'000;

std::filesystem::path makeTempFolder() {
  // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
  // string; an empty path reports failure.
  std::string pattern = (std::filesystem::temp_directory_path() / "skidlark-server-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// Reads stdout until the "listening on https://...:<port>" line; the port, or 0.
int readPort(int fd, std::string& seen) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // Short waits of 100 ms let the loop look at the deadline again even when the server prints
    // nothing.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return 0;  // the server exited
    seen.append(buffer, static_cast<std::size_t>(n));
    // The line may arrive in pieces, so the search covers all text read so far and needs the
    // closing newline too; otherwise a port cut off after two digits could be taken as whole.
    const auto line = seen.find("listening on https://");
    const auto end = seen.find('\n', line);
    if (line != std::string::npos && end != std::string::npos) {
      const auto colon = seen.rfind(':', end);
      return std::atoi(seen.substr(colon + 1, end - colon - 1).c_str());
    }
  }
  return 0;
}

// A database of its own for a data folder on the test program's one PostgreSQL, made on first
// use; its URI, or empty with `failure` set.
std::string sharedPostgresDatabase(const std::filesystem::path& folder, std::string& failure) {
  // Being a function static, the one PostgreSQL starts on the first call and is shared by every
  // later one until the program exits.
  static PostgresProcess pg;
  if (!pg.running()) {
    failure = pg.failure();
    return {};
  }
  // The name depends only on the folder's path, so a second server on the same folder finds the
  // same accounts. A letter followed by digits needs no quoting in the SQL below.
  const std::string name = "t" + std::to_string(std::hash<std::string>()(folder.string()));
  PGconn* db = PQconnectdb(pg.uri().c_str());
  // PostgreSQL has no "if not exists" for CREATE DATABASE, hence the look into pg_database first.
  PGresult* exists = PQexecParams(db, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr,
                                  std::array<const char*, 1>{name.c_str()}.data(), nullptr, nullptr, 0);
  const bool known = PQresultStatus(exists) == PGRES_TUPLES_OK && PQntuples(exists) > 0;
  PQclear(exists);
  if (!known) PQclear(PQexec(db, ("CREATE DATABASE " + name).c_str()));
  PQfinish(db);
  std::string uri = pg.uri();
  // The 10 characters of "/postgres?" give way to the new name, keeping the options after the
  // question mark. The URI must contain that text, or replace throws.
  uri.replace(uri.find("/postgres?"), 10, "/" + name + "?");
  return uri;
}

}  // namespace

std::filesystem::path GameServerProcess::testCaFile() { return SKIDLARK_TEST_CERT_DIR "/ca.pem"; }
std::filesystem::path GameServerProcess::certFile() { return SKIDLARK_TEST_CERT_DIR "/server.pem"; }
std::filesystem::path GameServerProcess::keyFile() { return SKIDLARK_TEST_CERT_DIR "/server.key"; }
std::filesystem::path GameServerProcess::untrustedCertFile() { return SKIDLARK_TEST_CERT_DIR "/untrusted.pem"; }
std::filesystem::path GameServerProcess::untrustedKeyFile() { return SKIDLARK_TEST_CERT_DIR "/untrusted.key"; }
std::filesystem::path GameServerProcess::serverExecutable() { return SKIDLARK_SERVER_EXE; }

GameServerProcess::GameServerProcess(GameServerSetup setup) : dataFolder_(setup.dataFolder) {
  if (dataFolder_.empty()) {
    dataFolder_ = makeTempFolder();
    ownsDataFolder_ = true;
  }
  // Port 0 lets the system pick a free port, so servers in parallel tests don't collide; the real
  // number is read back from the server's output.
  std::vector<std::string> args = {serverExecutable().string(),
                                   "--port",
                                   "0",
                                   "--threads",
                                   "4",
                                   "--cert",
                                   certFile().string(),
                                   "--key",
                                   keyFile().string(),
                                   "--data",
                                   dataFolder_.string()};
  const std::pair<const char*, const std::filesystem::path*> optional[] = {{"--calendar", &setup.calendarFile},
                                                                           {"--updates", &setup.updatesFolder},
                                                                           {"--pages", &setup.pageFolder},
                                                                           {"--log", &setup.logFile}};
  // An option whose path is empty is left off the command line altogether.
  for (const auto& [flag, path] : optional) {
    if (path->empty()) continue;
    args.emplace_back(flag);
    args.push_back(path->string());
  }
  // A store named in the setup wins over the environment variable.
  store_ = setup.store;
  if (store_.empty()) {
    const char* kind = std::getenv("SKIDLARK_TEST_STORE");
    if (kind && std::string(kind) == "postgresql") {
      store_ = sharedPostgresDatabase(dataFolder_, failure_);
      if (store_.empty()) return;
    } else {
      store_ = "sqlite:" + dataFolder_.string();
    }
  }
  args.emplace_back("--store");
  args.push_back(store_);
  args.insert(args.end(), setup.extraArgs.begin(), setup.extraArgs.end());
  // These pointers reach into the strings of args, so args must not change between here and the
  // spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  // Close-on-exec keeps both pipe ends out of the child; only the copy made on its standard output
  // stays open there.
  if (pipe2(out, O_CLOEXEC) != 0) {
    failure_ = "pipe failed";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or a server that exits early would never show as end of
  // file and readPort would wait the full 30 seconds.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    failure_ = "cannot start " + args[0];
    return;
  }
  pid_ = pid;
  std::string seen;
  port_ = readPort(out[0], seen);
  close(out[0]);
  if (port_ <= 0) {
    failure_ = "the server did not report its port; it printed: " + seen;
    // Ends a server that is alive but silent, and resets pid_ so that running() turns false.
    stop();
  }
}

GameServerProcess::~GameServerProcess() {
  // The server has to be gone before its folder is deleted. A folder supplied by the test is left
  // alone, and the error_code overload keeps a failed removal from throwing out of a destructor.
  stop();
  if (ownsDataFolder_ && !dataFolder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
  }
}

std::string GameServerProcess::baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

bool GameServerProcess::stop() {
  if (pid_ <= 0) return false;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopTimeoutMs);
  int status = 0;
  bool clean = true;
  // With WNOHANG, waitpid gives 0 while the child still runs, and collects its status once it has
  // ended.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      // Even a killed child must be waited for, or it would remain as a zombie.
      waitpid(pid_, &status, 0);
      clean = false;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The system may reuse the process id, so it must not be signalled again; a further call returns
  // false at once.
  pid_ = -1;
  return clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
