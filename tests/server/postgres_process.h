// A private PostgreSQL for a test: initdb in a fresh folder, the server listening only on a unix
// socket inside that folder (no TCP port at all), stopped and removed with the object. Run as
// root, it runs PostgreSQL as the `postgres` user, since PostgreSQL refuses to run as root.
//
//   testsupport::PostgresProcess pg;
//   if (pg.missing()) GTEST_SKIP() << pg.failure();
//   ASSERT_TRUE(pg.running()) << pg.failure();
//   setup.store = pg.uri();
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testsupport {

class PostgresProcess {
 public:
  PostgresProcess();
  ~PostgresProcess();
  PostgresProcess(const PostgresProcess&) = delete;
  PostgresProcess& operator=(const PostgresProcess&) = delete;

  // PostgreSQL's programs are not installed (scripts/setup installs them).
  bool missing() const { return missing_; }
  bool running() const { return pid_ > 0; }
  const std::string& failure() const { return failure_; }
  // A libpq URI for the server's --store.
  std::string uri() const;

  // Stops the database (fast shutdown) and starts it again on the same files.
  bool stop();
  bool start();

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  bool missing_ = false;
  std::string failure_;
};

}  // namespace testsupport
