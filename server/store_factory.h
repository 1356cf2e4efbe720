// Opens the store the options name: SQLite in a folder (the default) or a PostgreSQL database.
#pragma once

#include <memory>

#include "server/server_options.h"
#include "server/server_store.h"

namespace server {

// Throws StoreError when the store cannot be opened or its schema brought up to date.
std::unique_ptr<ServerStore> openStore(const ServerOptions& options);

}  // namespace server
