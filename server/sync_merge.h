// How a sync request changes an account, independent of where the account is stored.
//
// Each device keeps a sequence per player and game. A request whose seq is not above the
// device's last one is a repeat (a retry after a lost answer, or a late duplicate) and changes
// nothing. A join starts the device's sequence again at 1, since the game restarts it there when
// a key is adopted; only a second join at seq 1 right after a join counts as a repeat.
//
// A new request adds its delta to the gems (never below 0), appends looks the account lacks,
// keeps the larger season points and the union of claimed tiers, and takes the daily streak
// whose last gift is later. Stored lists stay within the request caps.
#pragma once

#include <cstdint>

#include "server/account_progress.h"
#include "server/sync_request.h"

namespace server {

struct DeviceSequence {
  bool known = false;
  std::int64_t seq = 0;
  bool joined = false;  // the last applied request was a join
};

// True when the request was new and has been applied to `account` and `device`.
bool applySync(AccountProgress& account, DeviceSequence& device, const SyncRequest& request);

}  // namespace server
