// How a sync request changes an account, independent of where the account is stored.
//
// Each device keeps a sequence per player and game. A request whose seq is not above the
// device's last one is a repeat (a retry after a lost answer, or a late duplicate) and changes
// nothing. A join starts the device's sequence again at 1, since the game restarts it there when
// a key is adopted. A join is a repeat when it comes right after a join at the same seq (a retry), or
// when it carries a token that one of the device's earlier joins carried, however late it comes.
//
// A join that carries a token starts a new epoch of the device's sequence, named by that token
// (and by the tokens of its retries). Every plain request the game sends in that epoch carries
// the token as `jn` too, so a plain request from before the device's latest join, whose seq
// the new epoch may reach again, is a repeat however late it comes: its `jn` is another or none.
// A device whose latest join had no token is judged by seq alone.
//
// A new request adds its delta to the gems, appends looks the account lacks, keeps the larger
// season points and the union of claimed tiers, and takes the daily streak whose last gift is
// later. The balance may go below 0: gems spent twice (two devices spending the same gems
// offline, or the join sequence handing the balance back and forth) are a debt that later gains
// pay back, never forgiven, so no order of requests creates gems. The game shows max(0, balance).
// Stored lists stay within the request caps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/account_progress.h"
#include "server/sync_request.h"

namespace server {

struct DeviceSequence {
  bool known = false;
  std::int64_t seq = 0;
  bool joined = false;             // the last applied request was a join
  std::vector<std::string> joins;  // tokens of the device's latest joins, oldest first
  std::vector<std::string> epoch;  // tokens naming the latest join (itself and its retries)
};

inline constexpr std::size_t kRememberedJoins = 16;

// A list of join tokens as one stored text (space-separated), and back.
std::string joinsText(const std::vector<std::string>& joins);
std::vector<std::string> joinsFromText(std::string_view text);

// True when the request was new and has been applied to `account` and `device`. A repeated
// join may still add its token to `device`, which the store then keeps.
bool applySync(AccountProgress& account, DeviceSequence& device, const SyncRequest& request);

}  // namespace server
