// Progress sync with the game server: sends the record's pending gems, looks, season progress and
// daily streak under the player id and merges the account's answer.
//
// One sync at a time (`syncing`). Gems earned or spent while a request is in flight stay pending
// for the next one, because the merge lowers `pend` only by the delta that was sent. The panel
// gives the store once it exists, and two hooks that run after a successful merge: re-applying
// the equipped looks to the game, and redrawing the open view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "meta/model/player_store.h"
#include "meta/model/sync_answer.h"
#include "platform/net/http_client.h"
#include "platform/store/kv_store.h"
#include "platform/store/store_worker.h"

namespace meta {

struct SyncOptions {
  std::optional<std::string> join;  // a player id to adopt
  bool keepalive = false;           // finish the request even if the program closes
};

enum class SyncResult { ok, offline, unknown };
const char* toString(SyncResult result);

// The request body of /api/sync, before postSync fills in the player and device.
struct SyncBody {
  std::string game;
  std::int64_t delta = 0;
  std::int64_t seq = 0;
  std::vector<std::string> inv;
  OrderedMap<SeasonProgress> seasons;
  DailyState daily;
  bool join = false;
  std::string player;  // the joined id when joining
  // `jn`: a join's own fresh token; on a plain sync, the token of the join that adopted the
  // current key, so the server can tell the requests of this sequence from a late copy of one
  // sent before that join. Empty (and not sent) when the key was never joined on this install.
  std::string joinToken;
};

// What postSync got: an answer, "unknown" (404), or nothing.
struct SyncReply {
  enum class Kind { answer, unknown, none } kind = Kind::none;
  SyncAnswer answer;
};

// The exchange with /api/sync. `done` runs on the interface thread (at once when there is no id).
// With `writer`, the ids are looked up (and made, when missing) by the store worker.
void postSync(platform::HttpClient& http, platform::KeyValueStore& kv, const std::string& baseUrl, SyncBody body,
              bool keepalive, std::function<void(SyncReply)> done, platform::StoreWorker* writer = nullptr);

class MetaSync {
 public:
  struct Hooks {
    std::function<void()> reapplyLooks;  // hand the equipped looks to the game again
    std::function<void()> redraw;        // redraw the open view, if the panel is open
  };

  // With `writer`, the identity's store writes (ids made, a joined key adopted) go through it.
  MetaSync(platform::KeyValueStore& kv, platform::HttpClient& http, std::string baseUrl, Hooks hooks = {},
           platform::StoreWorker* writer = nullptr);
  ~MetaSync();

  void setStore(PlayerStore* store) { store_ = store; }

  // Resolves ok, offline or unknown through `done` (at once when nothing is sent).
  void sync(const SyncOptions& options, std::function<void(SyncResult)> done = {});

  std::string sig() const;
  bool dirty() const;

  bool syncing = false;
  std::string lastSig;

 private:
  void merge(const SyncAnswer& answer, std::int64_t delta, std::int64_t seq);

  platform::KeyValueStore& kv_;
  platform::HttpClient& http_;
  std::string baseUrl_;
  Hooks hooks_;
  platform::StoreWorker* writer_;
  PlayerStore* store_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace meta
