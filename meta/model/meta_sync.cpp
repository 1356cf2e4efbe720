// Sync of the player's record with the game server, and the request it sends.
#include "meta/model/meta_sync.h"

#include <algorithm>

#include "meta/model/identity.h"

namespace meta {
namespace {

// The reply starts as Kind::none and stays so on a transport error, on a failure status other than
// 404 and on a body that does not parse; sync reports those as offline.
SyncReply replyOf(const platform::HttpResponse& response) {
  SyncReply reply;
  if (response.error.empty() && response.status == 404) {
    reply.kind = SyncReply::Kind::unknown;
  } else if (response.ok()) {
    if (auto answer = parseSyncAnswer(response.body)) {
      reply.kind = SyncReply::Kind::answer;
      reply.answer = std::move(*answer);
    }
  }
  return reply;
}

}  // namespace

const char* toString(SyncResult result) {
  switch (result) {
    case SyncResult::ok: return "ok";
    case SyncResult::unknown: return "unknown";
    case SyncResult::offline: break;
  }
  return "offline";
}

namespace {

// The token of the join that adopted a key, kept as "<player id> <token>".
constexpr const char* kJoinTokenKey = "skidlark.syncjoin";

std::string joinTokenFor(platform::KeyValueStore& kv, const std::string& player) {
  try {
    const std::string stored = kv.get(kJoinTokenKey).value_or("");
    const auto space = stored.find(' ');
    if (space != std::string::npos && stored.compare(0, space, player) == 0) return stored.substr(space + 1);
  } catch (const platform::StoreError&) {
  }
  return {};
}

void rememberJoinToken(platform::KeyValueStore& kv, const std::string& player, const std::string& token) {
  try {
    kv.set(kJoinTokenKey, player + " " + token);
  } catch (const platform::StoreError&) {
  }
}

void sendSync(platform::HttpClient& http, const std::string& baseUrl, const SyncBody& body, const std::string& player,
              const std::string& device, bool keepalive, std::function<void(SyncReply)> done) {
  if (player.empty() || device.empty()) {
    done({});
    return;
  }
  Json json = {{"game", body.game},
               {"delta", body.delta},
               {"seq", body.seq},
               {"inv", body.inv},
               {"seasons", seasonsToJson(body.seasons)},
               {"daily", toJson(body.daily)},
               {"join", body.join},
               {"player", player},
               {"device", device}};
  if (!body.joinToken.empty()) json["jn"] = body.joinToken;
  platform::HttpRequest request;
  request.method = "POST";
  request.url = baseUrl + "/api/sync";
  request.headers = {{"Content-Type", "application/json"}};
  request.body = dumpJson(json);
  request.keepalive = keepalive;
  http.send(std::move(request),
            [done = std::move(done)](const platform::HttpResponse& response) { done(replyOf(response)); });
}

}  // namespace

void postSync(platform::HttpClient& http, platform::KeyValueStore& kv, const std::string& baseUrl, SyncBody body,
              bool keepalive, std::function<void(SyncReply)> done, platform::StoreWorker* writer) {
  // The player id is looked up here, where the key view reads it too. The device id is read here
  // as well once it exists, so a sync asked for as the program closes goes out at once; only the
  // first sync of an install has the worker make it.
  const std::string player = body.player.empty() ? playerId(kv) : body.player;
  const std::string device = writer ? storedDeviceId(kv) : deviceId(kv);
  if (!writer || !device.empty()) {
    sendSync(http, baseUrl, body, player, device, keepalive, std::move(done));
    return;
  }
  writer->run([&http, baseUrl = std::string(baseUrl), body = std::move(body), player = std::string(player), keepalive,
               done = std::move(done)](platform::KeyValueStore& own) mutable -> platform::StoreWorker::Continuation {
    std::string made = deviceId(own);
    return [&http, baseUrl = std::move(baseUrl), body = std::move(body), player = std::move(player),
            made = std::move(made), keepalive, done = std::move(done)]() mutable {
      sendSync(http, baseUrl, body, player, made, keepalive, std::move(done));
    };
  });
}

MetaSync::MetaSync(platform::KeyValueStore& kv, platform::HttpClient& http, std::string baseUrl, Hooks hooks,
                   platform::StoreWorker* writer)
    : kv_(kv),
      http_(http),
      baseUrl_(std::move(baseUrl)),
      hooks_(std::move(hooks)),
      writer_(writer),
      alive_(std::make_shared<bool>(true)) {}

MetaSync::~MetaSync() = default;

void MetaSync::sync(const SyncOptions& options, std::function<void(SyncResult)> done) {
  if (!done) done = [](SyncResult) {};
  const bool joining = options.join.has_value();
  if (!store_ || syncing || (!joining && !hasKey(kv_)) || (joining && !isPlayerId(*options.join))) {
    done(SyncResult::offline);
    return;
  }
  syncing = true;

  // Another copy of the game on this data folder may have synced or earned since this one last
  // stored the record: the delta and sequence number are taken from what is stored now.
  store_->refresh();
  const PlayerState& s = store_->s;
  const std::int64_t delta = s.synced && !joining ? s.pend : s.gems;
  const std::int64_t seq = joining ? 1 : s.seq + 1;
  // A join names itself with a fresh token, so the server can tell a late copy of it (applied
  // already) from the player adopting the same key again; the syncs after it carry it as well.
  std::string token = joining ? generateId("", 16) : joinTokenFor(kv_, playerId(kv_));
  SyncBody body{store_->game(),  delta,   seq,     s.inv,
                s.seasons,       s.daily, joining, joining ? *options.join : std::string{},
                std::move(token)};

  std::weak_ptr<bool> alive = alive_;
  auto finish = [this, alive, delta, seq, join = options.join, token = body.joinToken,
                 done = std::move(done)](const SyncReply& reply) {
    if (alive.expired()) return;
    SyncResult result = SyncResult::offline;
    if (reply.kind == SyncReply::Kind::unknown) {
      result = SyncResult::unknown;
    } else if (reply.kind == SyncReply::Kind::answer && store_) {
      auto merged = [this, alive, reply, delta, seq, join, done] {
        if (alive.expired()) return;
        merge(reply.answer, delta, seq);
        if (hooks_.reapplyLooks) hooks_.reapplyLooks();
        if (hooks_.redraw) hooks_.redraw();
        syncing = false;
        done(SyncResult::ok);
      };
      // A joined key is adopted first, so what is drawn after the merge shows the new key.
      if (!join) return merged();
      if (!writer_) {
        adoptPlayer(kv_, *join);
        rememberJoinToken(kv_, *join, token);
        return merged();
      }
      writer_->run([id = *join, token, merged](platform::KeyValueStore& own) -> platform::StoreWorker::Continuation {
        adoptPlayer(own, id);
        rememberJoinToken(own, id, token);
        return merged;
      });
      return;
    }
    syncing = false;
    done(result);
  };
  postSync(http_, kv_, baseUrl_, std::move(body), options.keepalive, std::move(finish), writer_);
}

void MetaSync::merge(const SyncAnswer& answer, std::int64_t delta, std::int64_t seq) {
  PlayerState& s = store_->s;
  // Only the delta that was sent is acknowledged; what changed meanwhile stays pending.
  s.pend -= delta;
  s.gems = std::clamp<std::int64_t>(answer.gems + s.pend, 0, kMaxAmount);
  s.synced = true;
  s.seq = seq;

  for (const auto& id : answer.inv)
    if (std::find(s.inv.begin(), s.inv.end(), id) == s.inv.end() && store_->look(id)) s.inv.push_back(id);

  if (answer.seasons) {
    for (const auto& [key, theirs] : *answer.seasons) {
      if (s.seasons.count(key) == 0 && s.seasons.size() >= kMaxSeasonRecords) continue;
      SeasonProgress& mine = store_->season(key);
      mine.pts = std::max(mine.pts, theirs.pts);
      mergeClaims(mine.free, theirs.free);
      mergeClaims(mine.prem, theirs.prem);
    }
  }
  if (answer.daily && !answer.daily->last.empty() && answer.daily->last > s.daily.last)
    s.daily = {answer.daily->last, answer.daily->step, answer.daily->total, Json::object()};

  store_->save();
  lastSig = sig();
}

// Covers what a sync should carry: pending gems, the number of looks, season progress and the last
// daily date. Looks are only counted, and a change of equipped looks does not show here.
std::string MetaSync::sig() const {
  if (!store_) return {};
  const PlayerState& s = store_->s;
  return std::to_string(s.pend) + "|" + std::to_string(s.inv.size()) + "|" + dumpJson(seasonsToJson(s.seasons)) + "|" +
         s.daily.last;
}

bool MetaSync::dirty() const {
  if (!store_) return false;
  return !store_->s.synced || sig() != lastSig;
}

}  // namespace meta
