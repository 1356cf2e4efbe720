// The game server's storage, kept to the few operations the routes need so that a deployment can
// put it on another database without touching the routes. Each operation is one transaction.
// Failures of the database itself are thrown as StoreError; the routes answer them with 503.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/account_progress.h"
#include "server/ghost_request.h"
#include "server/hello_request.h"
#include "server/sync_request.h"

namespace server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class SyncStatus { applied, repeated, unknownPlayer };

struct SyncOutcome {
  SyncStatus status = SyncStatus::unknownPlayer;
  AccountProgress account;  // the state after the request (unset for unknownPlayer)
};

class ServerStore {
 public:
  virtual ~ServerStore() = default;
  // Applies syncs, in order, under the rules of applySync, all in one transaction: when it
  // returns, every one of them is durable; when it throws, none was written. A join of a player
  // the server has never seen is unknownPlayer and changes nothing; any other request for an
  // unknown player creates it.
  virtual std::vector<SyncOutcome> syncAll(std::span<const SyncRequest> requests) = 0;
  SyncOutcome sync(const SyncRequest& request) { return syncAll({&request, 1}).front(); }
  // How many transactions the store can usefully run at once.
  virtual int writers() const { return 1; }
  // Counts one usage ping on the given UTC day (YYYY-MM-DD).
  virtual void countHello(const HelloRequest& hello, std::string_view utcDay) = 0;
  // The pings counted for that day, game, platform and first-start flag.
  virtual std::int64_t helloCount(std::string_view utcDay, const HelloRequest& hello) = 0;
  // Keeps a player's ghost of a circuit (per game) unless the one kept there is as fast or
  // faster; true when it was kept.
  virtual bool putGhost(const GhostUpload& upload) = 0;
  // The ghost text kept under a ghost code for a game and circuit, or nothing.
  virtual std::optional<std::string> ghost(std::string_view game, std::string_view code, std::string_view circuit) = 0;
};

}  // namespace server
