// The statements of a batch and the merge between them.
#include "server/postgres_sync_batch.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "server/postgres_query.h"
#include "server/sync_merge.h"

namespace server {

namespace {

using AccountKey = std::pair<std::string, std::string>;               // player, game
using DeviceKey = std::tuple<std::string, std::string, std::string>;  // player, game, device

// An account's progress as the batch has it so far; `changed` marks it for writing at the end.
struct Account {
  AccountProgress progress;
  bool changed = false;
};

// The same for one device's sequence.
struct Device {
  DeviceSequence sequence;
  bool changed = false;
};

std::string nowSeconds() {
  using namespace std::chrono;
  return std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// A set iterates in ascending order, and the INSERT keeps the array's order through WITH
// ORDINALITY, so new players are inserted in the order of their ids.
std::vector<std::string> sorted(const std::set<std::string>& ids) { return {ids.begin(), ids.end()}; }

}  // namespace

// Requests for the same account or device share one map entry, which is how a later request builds
// on an earlier one and why each row is read and written at most once.
std::vector<SyncOutcome> syncBatchOnPostgres(pg_conn* db, std::span<const SyncRequest> requests) {
  std::set<std::string> created, everyone;
  std::map<AccountKey, Account> accounts;
  std::map<DeviceKey, Device> devices;
  for (const SyncRequest& r : requests) {
    // A player in the batch with joins only stays out of `created`, so a join by itself never
    // makes a player.
    if (!r.join) created.insert(r.player);
    everyone.insert(r.player);
    // try_emplace leaves an existing entry alone. An account without a stored row keeps the
    // default progress made here and is merged from that.
    accounts.try_emplace({r.player, r.game});
    devices.try_emplace({r.player, r.game, r.device});
  }
  // One time for the whole batch, used for new players and changed accounts alike.
  const std::string now = nowSeconds();

  // Any throw from here to COMMIT leaves the transaction open, and the caller must roll it back.
  runQuery(db, "BEGIN");
  // Any request but a join makes its player; a join of a player the server has never seen
  // finds no row below and writes nothing.
  runQuery(db,
           "INSERT INTO players(player, created) SELECT p, $2 FROM unnest($1::text[]) WITH ORDINALITY AS k(p, n) "
           "ORDER BY n ON CONFLICT (player) DO NOTHING",
           {pgTextArray(sorted(created)), now});
  // The accounts' locks: a sync of one of these players from any copy waits for this batch.
  const PgResult locked =
      runQuery(db, "SELECT player FROM players WHERE player = ANY($1::text[]) ORDER BY player FOR UPDATE",
               {pgTextArray(sorted(everyone))});
  // The players that have a row, whether just inserted or there before. The merge below skips
  // requests of all others.
  std::set<std::string> known;
  for (int i = 0; i < locked.rows(); ++i) known.insert(locked.text(i, 0));

  // Parallel arrays: unnest pairs them by position, so element i of each together names one
  // account.
  std::vector<std::string> players, games, deviceIds;
  for (const auto& [key, _] : accounts) {
    players.push_back(key.first);
    games.push_back(key.second);
  }
  // Read only after the players' rows are locked. Read earlier, the state could miss what another
  // copy's batch was about to commit, and writing the merge back would undo it.
  const PgResult states = runQuery(db,
                                   "SELECT p.player, p.game, p.state FROM progress AS p "
                                   "JOIN unnest($1::text[], $2::text[]) AS k(player, game) USING (player, game)",
                                   {pgTextArray(players), pgTextArray(games)});
  for (int i = 0; i < states.rows(); ++i) {
    // The query joins on the keys sent, so this finds an entry made above. The parser runs with
    // exceptions off.
    accounts[{states.text(i, 0), states.text(i, 1)}].progress =
        progressFromJson(Json::parse(states.text(i, 2), nullptr, false));
  }
  players.clear();
  games.clear();
  for (const auto& [key, _] : devices) {
    players.push_back(std::get<0>(key));
    games.push_back(std::get<1>(key));
    deviceIds.push_back(std::get<2>(key));
  }
  const PgResult rows = runQuery(
      db,
      "SELECT d.player, d.game, d.device, d.seq, d.joined, d.joins, d.epoch FROM devices AS d "
      "JOIN unnest($1::text[], $2::text[], $3::text[]) AS k(player, game, device) USING (player, game, device)",
      {pgTextArray(players), pgTextArray(games), pgTextArray(deviceIds)});
  for (int i = 0; i < rows.rows(); ++i) {
    // Filled in field order from columns 3 to 6; booleans arrive as "t" or "f", and the epoch is
    // stored in the same text form as the joins. A device without a row keeps its default
    // sequence.
    devices[{rows.text(i, 0), rows.text(i, 1), rows.text(i, 2)}].sequence = {
        true, rows.integer(i, 3), rows.text(i, 4) == "t", joinsFromText(rows.text(i, 5)),
        joinsFromText(rows.text(i, 6))};
  }

  // Sized up front so that outcome i belongs to request i, including requests the loop skips.
  std::vector<SyncOutcome> outcomes(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const SyncRequest& r = requests[i];
    if (!known.contains(r.player)) continue;  // unknownPlayer
    Account& account = accounts[{r.player, r.game}];
    Device& device = devices[{r.player, r.game, r.device}];
    // Works on the shared map entries, so the next request for this account or device starts from
    // what this one left.
    const bool applied = applySync(account.progress, device.sequence, r);
    outcomes[i].status = applied ? SyncStatus::applied : SyncStatus::repeated;
    // A copy of the account as it stands after this request. If two requests of one batch touch
    // the same account, the first is answered without the second one's changes.
    outcomes[i].account = account.progress;
    // Once set it stays set: an applied sync followed by a repeated one must still be written.
    account.changed = account.changed || applied;
    // A join has its device written even when applySync reports nothing applied; a repeated sync
    // alone does not.
    device.changed = device.changed || applied || r.join;
  }

  std::vector<std::string> values;
  players.clear();
  games.clear();
  for (const auto& [key, account] : accounts) {
    if (!account.changed) continue;
    players.push_back(key.first);
    games.push_back(key.second);
    values.push_back(toJson(account.progress).dump());
  }
  // The map's keys are unique, which the upsert relies on: PostgreSQL refuses an ON CONFLICT DO
  // UPDATE that would touch one row twice. A batch of repeats only leaves the arrays empty and
  // skips the statement.
  if (!players.empty()) {
    runQuery(db,
             "INSERT INTO progress(player, game, state, updated) "
             "SELECT k.player, k.game, k.state, $4 FROM unnest($1::text[], $2::text[], $3::text[]) AS k(player, game, "
             "state) "
             "ON CONFLICT (player, game) DO UPDATE SET state = excluded.state, updated = excluded.updated",
             {pgTextArray(players), pgTextArray(games), pgTextArray(values), now});
  }
  players.clear();
  games.clear();
  deviceIds.clear();
  // Numbers and booleans travel as text too; the casts in the statement turn them into bigint and
  // boolean.
  std::vector<std::string> seqs, joined, joins, epochs;
  for (const auto& [key, device] : devices) {
    if (!device.changed) continue;
    players.push_back(std::get<0>(key));
    games.push_back(std::get<1>(key));
    deviceIds.push_back(std::get<2>(key));
    seqs.push_back(std::to_string(device.sequence.seq));
    joined.push_back(device.sequence.joined ? "t" : "f");
    joins.push_back(joinsText(device.sequence.joins));
    epochs.push_back(joinsText(device.sequence.epoch));
  }
  // All seven arrays must have the same length, since unnest fills a shorter one up with NULL. A
  // new column needs its push_back in the loop above.
  if (!players.empty()) {
    runQuery(db,
             "INSERT INTO devices(player, game, device, seq, joined, joins, epoch) "
             "SELECT * FROM unnest($1::text[], $2::text[], $3::text[], $4::bigint[], $5::boolean[], $6::text[], "
             "$7::text[]) ON CONFLICT (player, game, device) DO UPDATE SET seq = excluded.seq, "
             "joined = excluded.joined, joins = excluded.joins, epoch = excluded.epoch",
             {pgTextArray(players), pgTextArray(games), pgTextArray(deviceIds), pgTextArray(seqs), pgTextArray(joined),
              pgTextArray(joins), pgTextArray(epochs)});
  }
  // Answered only once committed (and, with the server's default synchronous_commit, on disk).
  runQuery(db, "COMMIT");
  // Reached only when COMMIT succeeded; a failure throws, and no outcome gets out.
  return outcomes;
}

}  // namespace server
