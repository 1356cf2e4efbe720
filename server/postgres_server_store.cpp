// The PostgreSQL schema, its migrations, the connection pool and the transactions.
#include "server/postgres_server_store.h"

#include <libpq-fe.h>

#include <chrono>
#include <initializer_list>

#include "server/postgres_query.h"
#include "server/postgres_sync_batch.h"

namespace server {

namespace {

// The advisory lock that migrations hold: any number fixed for this game's schema.
constexpr const char* kMigrationLock = "7236014711";

// Each entry brings the schema from version i to i + 1. Never edit one that has shipped; add one.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players(
  player text PRIMARY KEY,
  created bigint NOT NULL);
CREATE TABLE progress(
  player text NOT NULL REFERENCES players(player),
  game text NOT NULL,
  state text NOT NULL,
  updated bigint NOT NULL,
  PRIMARY KEY(player, game));
CREATE TABLE devices(
  player text NOT NULL REFERENCES players(player),
  game text NOT NULL,
  device text NOT NULL,
  seq bigint NOT NULL,
  joined boolean NOT NULL,
  joins text NOT NULL DEFAULT '',
  PRIMARY KEY(player, game, device));
CREATE TABLE hello(
  day text NOT NULL,
  game text NOT NULL,
  platform text NOT NULL,
  first boolean NOT NULL,
  count bigint NOT NULL,
  PRIMARY KEY(day, game, platform, first));
CREATE TABLE ghosts(
  player text NOT NULL,
  game text NOT NULL,
  circuit text NOT NULL,
  code text NOT NULL,
  time_ms bigint NOT NULL,
  ghost text NOT NULL,
  updated bigint NOT NULL,
  PRIMARY KEY(player, game, circuit));
CREATE INDEX ghosts_by_code ON ghosts(code, game, circuit);
)sql",
    "ALTER TABLE devices ADD COLUMN epoch text NOT NULL DEFAULT ''",
};

// Unix time in whole seconds, as decimal text because runQuery sends each parameter as text.
std::string nowSeconds() {
  using namespace std::chrono;
  return std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// Several statements without parameters (migrations).
void runScript(PGconn* db, const char* sql) {
  // PQexec takes several statements in one string, where PQexecParams takes one. They run inside
  // the transaction that migrate has opened, so a failing statement undoes the earlier ones as
  // well.
  PgResult result(PQexec(db, sql));
  if (!result.ok()) failQuery(db, "migration");
}

// The result is dropped unread: this runs while another error is being handled or a Lease ends,
// and a failed rollback must not replace the first error.
void rollbackQuietly(PGconn* db) { PQclear(PQexec(db, "ROLLBACK")); }

}  // namespace

// One connection of the pool for the length of an operation. A connection left broken or in a
// transaction goes back closed or rolled back, so the next user finds it clean or makes it anew.
class PostgresServerStore::Lease {
 public:
  // Takes an idle connection if there is one, otherwise claims an unopened place and connects.
  // With neither, it waits without a time limit until another Lease gives its place back.
  explicit Lease(PostgresServerStore& store) : store_(store) {
    std::unique_lock<std::mutex> lock(store.mutex_);
    store.released_.wait(lock, [&] { return !store.idle_.empty() || store.unopened_ > 0; });
    if (!store.idle_.empty()) {
      db_ = store.idle_.back();
      store.idle_.pop_back();
      return;
    }
    --store.unopened_;
    // Connecting can take seconds, so the mutex is released first and other threads can go on
    // taking and returning connections. The place is already claimed by the decrement above.
    lock.unlock();
    try {
      db_ = store.connect();
    } catch (...) {
      // The destructor does not run when a constructor throws, so the place is returned here.
      // Otherwise each failed connect would shrink the pool until waiting threads never woke.
      giveBack(nullptr);
      throw;
    }
  }
  ~Lease() {
    // A broken connection is closed and its place goes back as unopened, so a later Lease connects
    // again.
    if (PQstatus(db_) != CONNECTION_OK) {
      PQfinish(db_);
      // Reached when an operation threw between BEGIN and COMMIT. The rollback also frees the row
      // locks that other batches may be waiting for.
      db_ = nullptr;
    } else if (PQtransactionStatus(db_) != PQTRANS_IDLE) {
      rollbackQuietly(db_);
    }
    giveBack(db_);
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  PGconn* db() const { return db_; }

 private:
  // Returns the place, as an idle connection or, for null, as an unopened one. Idle, unopened and
  // leased places together always make up connections_.
  void giveBack(PGconn* db) {
    {
      std::lock_guard<std::mutex> lock(store_.mutex_);
      if (db) {
        store_.idle_.push_back(db);
      } else {
        ++store_.unopened_;
      }
    }
    // One place came free, so one waiter is enough. The mutex is released by now, and the woken
    // thread can take it at once.
    store_.released_.notify_one();
  }

  PostgresServerStore& store_;
  PGconn* db_ = nullptr;
};

// The pool has at least one place, since with none the Lease below would wait forever. Migrating
// here makes an unreachable database or a failed migration show at construction, before any
// request is served.
PostgresServerStore::PostgresServerStore(std::string uri, int connections)
    : uri_(std::move(uri)), connections_(std::max(1, connections)), unopened_(connections_) {
  Lease lease(*this);
  migrate(lease.db());
}

// Closes the idle connections only. Every operation must have ended by now, because a leased
// connection is not in idle_ and its Lease still refers to this store.
PostgresServerStore::~PostgresServerStore() {
  for (PGconn* db : idle_) PQfinish(db);
}

// The number of entries is the version: two migrations make version 2.
int PostgresServerStore::schemaVersion() { return static_cast<int>(std::size(kMigrations)); }

PGconn* PostgresServerStore::connect() {
  // A database that does not answer is a failed request within seconds, not a hung thread.
  const char* keys[] = {"dbname", "connect_timeout", "application_name", nullptr};
  const char* values[] = {uri_.c_str(), "3", "skidlark_server", nullptr};
  // The last argument, 1, lets libpq expand `dbname` as a whole connection URI instead of taking
  // it as a plain database name.
  PGconn* db = PQconnectdbParams(keys, values, 1);
  if (PQstatus(db) != CONNECTION_OK) {
    // PQconnectdbParams returns null when it has no memory; PQstatus reports that as a bad
    // connection and PQfinish accepts it. The message is copied before PQfinish frees the
    // connection that owns it.
    std::string message = db ? PQerrorMessage(db) : "out of memory";
    while (!message.empty() && message.back() == '\n') message.pop_back();
    PQfinish(db);
    throw StoreError("cannot connect to postgresql: " + message);
  }
  // Messages without their DETAIL part, which may quote a row's values (a player id).
  PQsetErrorVerbosity(db, PQERRORS_TERSE);
  return db;
}

// Brings the schema up to date in one transaction, so a failure at any step leaves the old tables
// and the old version number. A database at version 1 with two entries in kMigrations runs only
// kMigrations[1] and then records 2.
void PostgresServerStore::migrate(PGconn* db) {
  runQuery(db, "BEGIN");
  try {
    // Held until the transaction ends. It has to come before the version is read: a second copy
    // waits here, then reads the version the first one committed and finds nothing left to run.
    runQuery(db, "SELECT pg_advisory_xact_lock($1)", {kMigrationLock});
    runQuery(db, "CREATE TABLE IF NOT EXISTS skidlark_schema(version integer NOT NULL)");
    // On an empty table coalesce still gives one row, holding 0, so a new database runs every
    // migration.
    const PgResult current = runQuery(db, "SELECT coalesce(max(version), 0) FROM skidlark_schema");
    const std::int64_t from = current.integer(0, 0);
    const auto to = static_cast<std::int64_t>(std::size(kMigrations));
    // An older build stops here rather than work on tables it does not know; the catch below rolls
    // back and passes the error on.
    if (from > to)
      throw StoreError("the database's schema (version " + std::to_string(from) + ") is newer than this server's");
    for (std::int64_t v = from; v < to; ++v) runScript(db, kMigrations[v]);
    if (from < to) {
      // Delete and insert keep the table at one row. Both are skipped when the schema was already
      // current.
      runQuery(db, "DELETE FROM skidlark_schema");
      runQuery(db, "INSERT INTO skidlark_schema(version) VALUES($1)", {std::to_string(to)});
    }
    runQuery(db, "COMMIT");
  } catch (...) {
    rollbackQuietly(db);
    throw;
  }
}

// If the batch throws, its transaction is still open, and the Lease rolls it back on the way out.
std::vector<SyncOutcome> PostgresServerStore::syncAll(std::span<const SyncRequest> requests) {
  Lease lease(*this);
  return syncBatchOnPostgres(lease.db(), requests);
}

// Inserts a count of 1 or adds 1 to the row in a single statement, so copies counting at the same
// moment lose nothing.
void PostgresServerStore::countHello(const HelloRequest& hello, std::string_view utcDay) {
  Lease lease(*this);
  runQuery(lease.db(),
           "INSERT INTO hello(day, game, platform, first, count) VALUES($1, $2, $3, $4, 1) "
           "ON CONFLICT (day, game, platform, first) DO UPDATE SET count = hello.count + 1",
           {utcDay, hello.game, hello.platform, hello.firstStart ? "t" : "f"});
}

std::int64_t PostgresServerStore::helloCount(std::string_view utcDay, const HelloRequest& hello) {
  Lease lease(*this);
  const PgResult r =
      runQuery(lease.db(), "SELECT count FROM hello WHERE day = $1 AND game = $2 AND platform = $3 AND first = $4",
               {utcDay, hello.game, hello.platform, hello.firstStart ? "t" : "f"});
  // No row means no such hello was counted yet.
  return r.rows() > 0 ? r.integer(0, 0) : 0;
}

// True when the upload was stored, either as the first for this player, game and circuit or as a
// faster one. With 61000 ms stored, an upload of 60999 replaces it, while another 61000 changes
// nothing.
bool PostgresServerStore::putGhost(const GhostUpload& upload) {
  Lease lease(*this);
  // A newer best replaces the older; a slower run leaves it.
  const PgResult r = runQuery(lease.db(),
                              "INSERT INTO ghosts(player, game, circuit, code, time_ms, ghost, updated) "
                              "VALUES($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (player, game, circuit) DO UPDATE SET "
                              "code = excluded.code, time_ms = excluded.time_ms, ghost = excluded.ghost, "
                              "updated = excluded.updated WHERE excluded.time_ms < ghosts.time_ms RETURNING 1",
                              {upload.player, upload.game, upload.circuit, upload.code, std::to_string(upload.timeMs),
                               upload.ghost, nowSeconds()});
  // RETURNING gives a row only for an insert or an update that passed the WHERE.
  return r.rows() > 0;
}

// The table's key is player, game and circuit, so several players' rows may share a code; the
// fastest of them is returned, or nothing when none matches.
std::optional<std::string> PostgresServerStore::ghost(std::string_view game, std::string_view code,
                                                      std::string_view circuit) {
  Lease lease(*this);
  const PgResult r = runQuery(
      lease.db(), "SELECT ghost FROM ghosts WHERE code = $1 AND game = $2 AND circuit = $3 ORDER BY time_ms LIMIT 1",
      {code, game, circuit});
  if (r.rows() == 0) return std::nullopt;
  return r.text(0, 0);
}

}  // namespace server
