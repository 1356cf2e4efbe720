// KeyValueStore on an SQLite database file.
//
// The file lives in the per-user data folder. Write-ahead logging with full synchronous commits
// means a process killed mid-write loses nothing that was committed and leaves a file that still
// opens; SQLite's own locking (with a busy timeout) lets two running copies of the game share the
// file. A file that is not a database, or a folder that cannot be written, makes the operations
// throw StoreError; the file is never deleted or overwritten behind the player's back. Once a
// file that could not be written can be again, writes resume, in the same run and the next.
#pragma once

#include <filesystem>
#include <string>

#include "platform/store/kv_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore final : public KeyValueStore {
 public:
  // Opens lazily: construction never fails; the first operation reports an unusable file.
  explicit SqliteStore(std::filesystem::path file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<std::string> get(const std::string& key) override;
  void set(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;
  std::vector<std::string> keys() override;
  void transaction(const std::function<void(KeyValueStore&)>& body) override;
  std::unique_ptr<KeyValueStore> openAnother() override;

  const std::filesystem::path& file() const { return file_; }

 private:
  void open();
  void openForWriting();
  void exec(const char* sql);
  sqlite3_stmt* prepare(const char* sql);
  [[noreturn]] void fail(const std::string& what);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  bool inTransaction_ = false;
};

}  // namespace platform
