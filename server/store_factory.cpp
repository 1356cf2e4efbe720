// The store named by --store, or SQLite in --data.
#include "server/store_factory.h"

#include "server/postgres_server_store.h"
#include "server/sqlite_server_store.h"

namespace server {

std::unique_ptr<ServerStore> openStore(const ServerOptions& options) {
  if (options.store.starts_with("sqlite:")) return std::make_unique<SqliteServerStore>(options.store.substr(7));
  if (options.store.starts_with("postgresql://") || options.store.starts_with("postgres://")) {
    // A connection per serving thread (the routes other than sync use them) and one per writer
    // of the group commit, so no thread ever waits for another's connection.
    return std::make_unique<PostgresServerStore>(options.store, options.threads + PostgresServerStore::kWriters);
  }
  return std::make_unique<SqliteServerStore>(options.dataFolder);
}

}  // namespace server
