#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <system_error>

namespace platform {

namespace {

// Finalises a statement however the operation ends.
struct Statement {
  sqlite3_stmt* stmt;
  ~Statement() { sqlite3_finalize(stmt); }
};

constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyRetryMs = 5;

// SQLite makes the write-ahead log and the shared-memory index with the mode the database file
// has at that moment, and does not change it later. A start while the file could not be written
// leaves them unwritable; once the file can be written again, they are given its mode back, or
// every later connection stays read-only and nothing is ever saved again.
void matchSideFilesToTheDatabase(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::perms mode = fs::status(file, ec).permissions();
  if (ec || (mode & fs::perms::owner_write) == fs::perms::none) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file;
    side += suffix;
    const fs::file_status status = fs::status(side, ec);
    if (ec || !fs::is_regular_file(status) || (status.permissions() & fs::perms::owner_write) != fs::perms::none)
      continue;
    fs::permissions(side, mode, ec);  // a file of another user stays as it is
  }
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {}

SqliteStore::~SqliteStore() {
  if (db_) sqlite3_close_v2(db_);
}

void SqliteStore::fail(const std::string& what) {
  std::string msg = what;
  if (db_) msg += ": " + std::string(sqlite3_errmsg(db_));
  throw StoreError(msg);
}

void SqliteStore::open() {
  if (db_) return;
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  matchSideFilesToTheDatabase(file_);
  sqlite3* db = nullptr;
  // SQLite takes UTF-8 names everywhere; on Windows path::string() would be the ANSI code page,
  // which loses the store of a player whose user folder has a name outside it.
  const std::u8string name = file_.u8string();
  const int rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    throw StoreError("cannot open the store: " + msg);
  }
  db_ = db;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // WAL keeps readers and a writer of two processes out of each other's way; FULL sync makes a
  // commit durable before it returns. Creating the table also proves the file is a database.
  // Switching a new file to WAL answers "busy" at once, without the busy timeout, while another
  // copy of the game is opening the same new file, so that step waits here within the same bound.
  const char* setup[] = {
      "PRAGMA journal_mode=WAL;",
      "PRAGMA synchronous=FULL;",
      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;",
  };
  for (const char* sql : setup) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    for (int waited = 0; rc == SQLITE_BUSY && waited < kBusyTimeoutMs; waited += kBusyRetryMs) {
      sqlite3_free(err);
      err = nullptr;
      sqlite3_sleep(kBusyRetryMs);
      rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    }
    if (rc != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      sqlite3_close_v2(db_);
      db_ = nullptr;
      throw StoreError("cannot open the store: " + msg);
    }
  }
}

void SqliteStore::openForWriting() {
  open();
  // A file that could not be written when it was opened gives a read-only connection for good;
  // once it can be written again a fresh connection writes, so saving resumes.
  if (sqlite3_db_readonly(db_, "main") != 1) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
  open();
  if (sqlite3_db_readonly(db_, "main") == 1) fail("the store cannot be written");
}

sqlite3_stmt* SqliteStore::prepare(const char* sql) {
  open();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) fail("cannot prepare a store query");
  return stmt;
}

std::optional<std::string> SqliteStore::get(const std::string& key) {
  Statement s{prepare("SELECT value FROM kv WHERE key = ?1")};
  sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(s.stmt);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) fail("cannot read the store");
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
  const int len = sqlite3_column_bytes(s.stmt, 0);
  return std::string(text ? text : "", static_cast<std::size_t>(len));
}

void SqliteStore::set(const std::string& key, const std::string& value) {
  if (!inTransaction_) openForWriting();
  Statement s{
      prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) "
              "ON CONFLICT(key) DO UPDATE SET value = excluded.value")};
  sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s.stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s.stmt) != SQLITE_DONE) fail("cannot write the store");
}

void SqliteStore::remove(const std::string& key) {
  if (!inTransaction_) openForWriting();
  Statement s{prepare("DELETE FROM kv WHERE key = ?1")};
  sqlite3_bind_text(s.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(s.stmt) != SQLITE_DONE) fail("cannot write the store");
}

std::vector<std::string> SqliteStore::keys() {
  Statement s{prepare("SELECT key FROM kv ORDER BY key")};
  std::vector<std::string> out;
  int rc;
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    out.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s.stmt, 0)));
  }
  if (rc != SQLITE_DONE) fail("cannot read the store");
  return out;
}

void SqliteStore::exec(const char* sql) {
  open();
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw StoreError(msg);
  }
}

void SqliteStore::transaction(const std::function<void(KeyValueStore&)>& body) {
  // IMMEDIATE takes the write lock before the first read, so no other copy of the game can
  // write between what `body` reads and what it writes.
  openForWriting();
  exec("BEGIN IMMEDIATE");
  inTransaction_ = true;
  try {
    body(*this);
    exec("COMMIT");
    inTransaction_ = false;
  } catch (...) {
    inTransaction_ = false;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::unique_ptr<KeyValueStore> SqliteStore::openAnother() { return std::make_unique<SqliteStore>(file_); }

}  // namespace platform
