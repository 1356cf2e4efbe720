// Starts build/skidlark_server for a test: HTTPS on a free loopback port with the build's test
// certificate, a fresh data folder, and whatever calendar, updates and page folder the test gives.
// The server is stopped (SIGTERM, then SIGKILL after a few seconds) when the object goes.
//
// With SKIDLARK_TEST_STORE=postgresql in the environment, a server whose setup names no store
// keeps its accounts in PostgreSQL instead: one private PostgreSQL for the test program, and a
// database per data folder (a fresh one for a fresh folder), so the same tests cover both stores.
//
//   testsupport::GameServerSetup setup;
//   setup.calendarFile = dir / "seasons.json";
//   testsupport::GameServerProcess server(setup);
//   ASSERT_TRUE(server.running()) << server.failure();
//   client.send({.url = server.baseUrl() + "/seasons.json"}, ...);   // trust testCaFile()
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct GameServerSetup {
  std::filesystem::path dataFolder;  // empty: a fresh temporary folder, removed afterwards
  std::string store;                 // --store (a PostgreSQL URI); empty: SQLite in the data folder
  std::filesystem::path calendarFile;
  std::filesystem::path updatesFolder;
  std::filesystem::path pageFolder;
  std::filesystem::path logFile;       // empty: the server logs to the test's standard error
  std::vector<std::string> extraArgs;  // more options, as the command line takes them
};

class GameServerProcess {
 public:
  explicit GameServerProcess(GameServerSetup setup = {});
  ~GameServerProcess();
  GameServerProcess(const GameServerProcess&) = delete;
  GameServerProcess& operator=(const GameServerProcess&) = delete;

  bool running() const { return pid_ > 0; }
  // Why the server did not start (empty when it did).
  const std::string& failure() const { return failure_; }
  int port() const { return port_; }
  // https://127.0.0.1:<port>, no trailing slash.
  std::string baseUrl() const;
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  // What --store the server was given: "sqlite:<data folder>" or a PostgreSQL URI.
  const std::string& store() const { return store_; }
  // Stops the server now (the data folder stays until destruction). True when it ended cleanly
  // with exit status 0 after SIGTERM, which in the sanitizer build also means no leak was found.
  bool stop();

  // The test certificate authority and the server's certificate and key.
  static std::filesystem::path testCaFile();
  static std::filesystem::path certFile();
  static std::filesystem::path keyFile();
  static std::filesystem::path untrustedCertFile();
  static std::filesystem::path untrustedKeyFile();
  static std::filesystem::path serverExecutable();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string failure_;
  std::filesystem::path dataFolder_;
  bool ownsDataFolder_ = false;
  std::string store_;
};

}  // namespace testsupport
