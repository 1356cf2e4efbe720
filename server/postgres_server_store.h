// ServerStore on PostgreSQL through libpq, for a deployment of several server copies on one
// database. Each request thread takes a connection of a small pool; each batch of syncs is one
// transaction that locks each player's row (in the order of the ids) before reading it, so syncs
// of one account from any copy apply one after another, each on what the previous one committed. The schema is created
// and migrated by the server itself, under an advisory lock, so copies starting together apply each migration once. A
// connection that broke (the database restarted) is made anew on its next use; until the database is back, operations
// throw StoreError.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/server_store.h"

struct pg_conn;

namespace server {

class PostgresServerStore final : public ServerStore {
 public:
  // `uri` is a libpq connection URI (postgresql://...); `connections` the pool's size. Throws
  // StoreError when the database cannot be reached or migrated.
  PostgresServerStore(std::string uri, int connections);
  ~PostgresServerStore() override;
  PostgresServerStore(const PostgresServerStore&) = delete;
  PostgresServerStore& operator=(const PostgresServerStore&) = delete;

  std::vector<SyncOutcome> syncAll(std::span<const SyncRequest> requests) override;
  int writers() const override { return kWriters; }
  // Batches of syncs committing at once: while one waits for its flush, the next runs.
  static constexpr int kWriters = 4;
  void countHello(const HelloRequest& hello, std::string_view utcDay) override;
  std::int64_t helloCount(std::string_view utcDay, const HelloRequest& hello) override;
  bool putGhost(const GhostUpload& upload) override;
  std::optional<std::string> ghost(std::string_view game, std::string_view code, std::string_view circuit) override;

  // The schema version this build migrates to.
  static int schemaVersion();

 private:
  class Lease;
  pg_conn* connect();
  void migrate(pg_conn* db);

  const std::string uri_;
  const int connections_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<pg_conn*> idle_;
  int unopened_ = 0;  // pool places without a connection yet (or whose connection broke)
};

}  // namespace server
