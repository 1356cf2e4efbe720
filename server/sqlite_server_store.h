// ServerStore on an SQLite file in the data folder (write-ahead log, one connection shared by
// the request threads under a mutex; SQLite serialises writers anyway).
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/server_store.h"

struct sqlite3;

namespace server {

class SqliteStatement;

class SqliteServerStore final : public ServerStore {
 public:
  // Opens or creates `<dataFolder>/skidlark-server.sqlite`; throws StoreError when it cannot.
  explicit SqliteServerStore(const std::filesystem::path& dataFolder);
  ~SqliteServerStore() override;
  SqliteServerStore(const SqliteServerStore&) = delete;
  SqliteServerStore& operator=(const SqliteServerStore&) = delete;

  std::vector<SyncOutcome> syncAll(std::span<const SyncRequest> requests) override;
  void countHello(const HelloRequest& hello, std::string_view utcDay) override;
  std::int64_t helloCount(std::string_view utcDay, const HelloRequest& hello) override;
  bool putGhost(const GhostUpload& upload) override;
  std::optional<std::string> ghost(std::string_view game, std::string_view code, std::string_view circuit) override;

  static constexpr const char* kFileName = "skidlark-server.sqlite";

 private:
  struct Statements;
  void exec(const char* sql);
  void migrate();
  SyncOutcome apply(const SyncRequest& request);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
};

}  // namespace server
