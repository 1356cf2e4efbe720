// A batch of syncs as one PostgreSQL transaction of a fixed number of statements, whatever its
// size: the new players created and every player of the batch locked, in the order of their
// ids (so batches of different copies never wait for each other in a circle); the accounts and
// devices read at once; the requests merged in memory, in the order they came, each on what the
// one before it left; what changed written at once; committed. The outcomes follow the requests'
// order. Throws StoreError, leaving the transaction for the caller to roll back.
#pragma once

#include <span>
#include <vector>

#include "server/server_store.h"

struct pg_conn;

namespace server {

std::vector<SyncOutcome> syncBatchOnPostgres(pg_conn* db, std::span<const SyncRequest> requests);

}  // namespace server
