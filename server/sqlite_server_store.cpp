// The SQLite schema and the transactions of the game server.
#include "server/sqlite_server_store.h"

#include <sqlite3.h>

#include <chrono>

#include "server/sqlite_statement.h"
#include "server/sync_merge.h"

namespace server {

namespace {

// Each step brings the schema from one version (PRAGMA user_version) to the next; a store is
// migrated in one write transaction, so two servers starting on it at once apply each step once.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE IF NOT EXISTS players(
  player TEXT PRIMARY KEY,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS progress(
  player TEXT NOT NULL REFERENCES players(player),
  game TEXT NOT NULL,
  state TEXT NOT NULL,
  updated INTEGER NOT NULL,
  PRIMARY KEY(player, game));
CREATE TABLE IF NOT EXISTS devices(
  player TEXT NOT NULL REFERENCES players(player),
  game TEXT NOT NULL,
  device TEXT NOT NULL,
  seq INTEGER NOT NULL,
  joined INTEGER NOT NULL,
  PRIMARY KEY(player, game, device));
CREATE TABLE IF NOT EXISTS hello(
  day TEXT NOT NULL,
  game TEXT NOT NULL,
  platform TEXT NOT NULL,
  first INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(day, game, platform, first));
)sql",
    "ALTER TABLE devices ADD COLUMN joins TEXT NOT NULL DEFAULT ''",
    R"sql(
CREATE TABLE IF NOT EXISTS ghosts(
  player TEXT NOT NULL,
  game TEXT NOT NULL,
  circuit TEXT NOT NULL,
  code TEXT NOT NULL,
  time_ms INTEGER NOT NULL,
  ghost TEXT NOT NULL,
  updated INTEGER NOT NULL,
  PRIMARY KEY(player, game, circuit));
CREATE INDEX IF NOT EXISTS ghosts_by_code ON ghosts(code, game, circuit);
)sql",
    "ALTER TABLE devices ADD COLUMN epoch TEXT NOT NULL DEFAULT ''",
};

// Whole seconds since the Unix epoch, the unit of the `created` and `updated` columns.
std::int64_t nowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The statements are prepared once and reused for the life of the connection, so each use must
// begin with start(), which drops the bindings and state of the run before. They share one
// connection and hold state between calls, so they may be used only while mutex_ is held. The
// writes are upserts: a first write and a later one take the same path, with no separate existence
// check.
struct SqliteServerStore::Statements {
  explicit Statements(sqlite3* db)
      : findPlayer(db, "SELECT 1 FROM players WHERE player = ?1"),
        addPlayer(db, "INSERT INTO players(player, created) VALUES(?1, ?2)"),
        readProgress(db, "SELECT state FROM progress WHERE player = ?1 AND game = ?2"),
        writeProgress(db,
                      "INSERT INTO progress(player, game, state, updated) VALUES(?1, ?2, ?3, ?4) "
                      "ON CONFLICT(player, game) DO UPDATE SET state = excluded.state, updated = excluded.updated"),
        readDevice(db, "SELECT seq, joined, joins, epoch FROM devices WHERE player = ?1 AND game = ?2 AND device = ?3"),
        writeDevice(db,
                    "INSERT INTO devices(player, game, device, seq, joined, joins, epoch) "
                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) "
                    "ON CONFLICT(player, game, device) DO UPDATE SET seq = excluded.seq, joined = excluded.joined, "
                    "joins = excluded.joins, epoch = excluded.epoch"),
        countHello(db,
                   "INSERT INTO hello(day, game, platform, first, count) VALUES(?1, ?2, ?3, ?4, 1) "
                   "ON CONFLICT(day, game, platform, first) DO UPDATE SET count = count + 1"),
        readHello(db, "SELECT count FROM hello WHERE day = ?1 AND game = ?2 AND platform = ?3 AND first = ?4"),
        // A newer best replaces the older; a slower run leaves it.
        putGhost(db,
                 "INSERT INTO ghosts(player, game, circuit, code, time_ms, ghost, updated) "
                 "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(player, game, circuit) DO UPDATE SET "
                 "code = excluded.code, time_ms = excluded.time_ms, ghost = excluded.ghost, updated = excluded.updated "
                 "WHERE excluded.time_ms < ghosts.time_ms"),
        readGhost(db,
                  "SELECT ghost FROM ghosts WHERE code = ?1 AND game = ?2 AND circuit = ?3 "
                  "ORDER BY time_ms LIMIT 1"),
        begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK") {}

  SqliteStatement findPlayer, addPlayer, readProgress, writeProgress, readDevice, writeDevice, countHello, readHello,
      putGhost, readGhost, begin, commit, rollback;
};

SqliteServerStore::SqliteServerStore(const std::filesystem::path& dataFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code isn't examined here: if the folder can't be created, opening the database below
  // fails and reports it.
  fs::create_directories(dataFolder, ec);
  // Player ids are account keys: the folder and the database are the server user's alone, also
  // when an older server made them readable by all.
  fs::permissions(dataFolder, fs::perms::owner_all, ec);
  const std::string file = (dataFolder / kFileName).string();
  // NOMUTEX turns off SQLite's own locking of the connection, which makes mutex_ the only thing
  // that keeps two threads from using it at once.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // SQLite may hand back a connection even when opening fails, and the destructor doesn't run
    // for a constructor that throws, so it is closed here. The message is copied first because it
    // belongs to the connection.
    sqlite3_close(db_);
    throw StoreError("cannot open " + file + ": " + reason);
  }
  try {
    // Waits up to 5 seconds for another connection's lock before giving up. It is set first so
    // that it also covers the journal change and the migration.
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode = WAL");
    // A sync is answered only once it is on disk: FULL syncs the log at every commit.
    exec("PRAGMA synchronous = FULL");
    exec("PRAGMA foreign_keys = ON");
    migrate();
    // Preparing a statement checks its tables and columns, so this must follow migrate(): in a new
    // store, devices.epoch exists only after the last step.
    statements_ = std::make_unique<Statements>(db_);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::permissions(file + suffix, fs::perms::owner_read | fs::perms::owner_write, ec);
    }
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

SqliteServerStore::~SqliteServerStore() {
  // The statements must be finalised first; sqlite3_close refuses to close a connection that still
  // has any. Left to the member's own destruction, that would happen too late.
  statements_.reset();
  sqlite3_close(db_);
}

// The version is read after the write lock is taken, so a second server waits, then reads the
// raised number and finds nothing to do. A step's index is the version it starts from: a store at
// version 2 runs kMigrations[2] and [3] and becomes version 4. Steps must therefore be appended,
// never reordered or removed. A store with a higher version than the table knows is left alone.
void SqliteServerStore::migrate() {
  exec("BEGIN IMMEDIATE");
  try {
    SqliteStatement version(db_, "PRAGMA user_version");
    const std::int64_t from = version.step() ? version.integer(0) : 0;
    const auto steps = static_cast<std::int64_t>(std::size(kMigrations));
    for (std::int64_t v = from; v < steps; ++v) exec(kMigrations[v]);
    if (from < steps) exec(("PRAGMA user_version = " + std::to_string(steps)).c_str());
    exec("COMMIT");
  } catch (...) {
    // Calls SQLite directly rather than through exec(), so a failing rollback can't throw and hide
    // the first error.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Runs all the statements in `sql`, which the migration steps with several CREATEs need. SQLite
// allocates the message, so it is copied and freed before the throw.
void SqliteServerStore::exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message ? message : "unknown error";
    sqlite3_free(message);
    throw StoreError(reason);
  }
}

std::vector<SyncOutcome> SqliteServerStore::syncAll(std::span<const SyncRequest> requests) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statements& s = *statements_;
  // BEGIN IMMEDIATE takes the write lock before anything is read, so no other process can change a
  // player's state between apply() reading and writing it. It stands outside the try: if it fails,
  // there is nothing to roll back.
  s.begin.start().step();
  try {
    std::vector<SyncOutcome> outcomes;
    outcomes.reserve(requests.size());
    for (const SyncRequest& request : requests) outcomes.push_back(apply(request));
    // One commit, so one flush to disk, for the whole batch.
    s.commit.start().step();
    return outcomes;
  } catch (...) {
    // An exception may have left one of these in the middle of a run. They are reset so that none
    // is still active when the transaction is rolled back.
    for (SqliteStatement* q : {&s.findPlayer, &s.readProgress, &s.readDevice, &s.writeProgress, &s.writeDevice}) {
      q->start();
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// Runs inside syncAll's transaction and under its lock, and sees what earlier requests of the
// batch wrote: a join succeeds if a request before it created the player.
SyncOutcome SqliteServerStore::apply(const SyncRequest& request) {
  Statements& s = *statements_;
  SyncOutcome outcome;
  const bool known = s.findPlayer.start().bind(1, request.player).step();
  s.findPlayer.start();
  // A join of a player the server has never seen writes nothing.
  if (!known && request.join) return outcome;
  // The player's row must come first, because progress and devices refer to it and foreign keys
  // are enforced.
  if (!known) s.addPlayer.start().bind(1, request.player).bind(2, nowSeconds()).step();

  AccountProgress account;
  if (s.readProgress.start().bind(1, request.player).bind(2, request.game).step()) {
    account = progressFromJson(Json::parse(s.readProgress.text(0), nullptr, false));
  }
  s.readProgress.start();
  DeviceSequence device;
  if (s.readDevice.start().bind(1, request.player).bind(2, request.game).bind(3, request.device).step()) {
    // The column numbers follow the SELECT of readDevice: seq, joined, joins, epoch. Without a
    // row, `device` keeps its defaults.
    device = {true, s.readDevice.integer(0), s.readDevice.integer(1) != 0, joinsFromText(s.readDevice.text(2)),
              joinsFromText(s.readDevice.text(3))};
  }
  s.readDevice.start();

  const bool applied = applySync(account, device, request);
  outcome.status = applied ? SyncStatus::applied : SyncStatus::repeated;
  if (applied) {
    s.writeProgress.start()
        .bind(1, request.player)
        .bind(2, request.game)
        .bind(3, toJson(account).dump())
        .bind(4, nowSeconds())
        .step();
  }
  // A join stores its device row even when applySync returns false, while any other repeat writes
  // neither table.
  if (applied || request.join) {
    s.writeDevice.start()
        .bind(1, request.player)
        .bind(2, request.game)
        .bind(3, request.device)
        .bind(4, device.seq)
        .bind(5, std::int64_t{device.joined ? 1 : 0})
        .bind(6, joinsText(device.joins))
        .bind(7, joinsText(device.epoch))
        .step();
  }
  outcome.account = std::move(account);
  return outcome;
}

void SqliteServerStore::countHello(const HelloRequest& hello, std::string_view utcDay) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first ping of a day, game, platform and flag inserts a row with count 1; the next one
  // conflicts with it and makes it 2. As a single statement outside a transaction, it commits by
  // itself.
  statements_->countHello.start()
      .bind(1, utcDay)
      .bind(2, hello.game)
      .bind(3, hello.platform)
      .bind(4, std::int64_t{hello.firstStart ? 1 : 0})
      .step();
}

std::int64_t SqliteServerStore::helloCount(std::string_view utcDay, const HelloRequest& hello) {
  std::lock_guard<std::mutex> lock(mutex_);
  SqliteStatement& q = statements_->readHello;
  q.start().bind(1, utcDay).bind(2, hello.game).bind(3, hello.platform).bind(4, std::int64_t{hello.firstStart ? 1 : 0});
  const std::int64_t count = q.step() ? q.integer(0) : 0;
  // Resetting ends the read; a SELECT left on its row would keep a read transaction open on the
  // connection.
  q.start();
  return count;
}

bool SqliteServerStore::putGhost(const GhostUpload& upload) {
  std::lock_guard<std::mutex> lock(mutex_);
  statements_->putGhost.start()
      .bind(1, upload.player)
      .bind(2, upload.game)
      .bind(3, upload.circuit)
      .bind(4, upload.code)
      .bind(5, upload.timeMs)
      .bind(6, upload.ghost)
      .bind(7, nowSeconds())
      .step();
  // The upsert touches one row when it inserts or replaces, and none when its WHERE refuses. With
  // 61000 ms kept, an upload of 61000 gives false and one of 60990 gives true. The count is that
  // of the connection's latest write, so it must be read under the same lock.
  return sqlite3_changes(db_) > 0;
}

std::optional<std::string> SqliteServerStore::ghost(std::string_view game, std::string_view code,
                                                    std::string_view circuit) {
  std::lock_guard<std::mutex> lock(mutex_);
  SqliteStatement& q = statements_->readGhost;
  std::optional<std::string> out;
  // Several rows may share a code, as its index isn't unique; the query returns the fastest. The
  // text is copied out before the reset.
  if (q.start().bind(1, code).bind(2, game).bind(3, circuit).step()) out = q.text(0);
  q.start();
  return out;
}

}  // namespace server
