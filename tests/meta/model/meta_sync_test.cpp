// Sync against canned server answers: the body it sends, how the answer is merged, gems earned
// while a request is in flight, joining another key, and answers that must change nothing.
#include <gtest/gtest.h>

#include "meta/model/identity.h"
#include "meta/model/meta_sync.h"
#include "model_fixtures.h"
#include "platform/store/memory_store.h"

namespace meta {
namespace {

using test::FakeHttp;

// A well-formed player id, "lk_" and twenty characters, that differs from the id the fixture
// stores. The shape matters, because a join with a malformed id is refused before anything is
// sent.
constexpr const char* kOtherId = "lk_abcdefghjkmnpqrstvwx";

// One store and one sync share the same in-memory key-value store, and the fake HTTP client holds
// each answer back until the test replies. The key starts out unmarked: a test that expects a
// plain sync to go out calls markKey first, while a join is sent without it.
class MetaSyncTest : public ::testing::Test {
 protected:
  // Both ids are stored up front, which makes the request bodies predictable. The catalogue is
  // needed by the merge, which leaves out looks it does not know.
  MetaSyncTest() {
    store.setCatalogue(test::sampleCatalogue());
    sync.setStore(&store);
    kv.values["lumora.player"] = "lk_0123456789abcdefghjk";
    kv.values["lumora.device"] = "dev000000001";
  }

  // Parses the body of request k, counted from 0 over the whole test. A request that was never
  // sent makes `at` throw, which fails the test instead of reading past the end.
  Json sentBody(std::size_t k = 0) { return Json::parse(http.requests.at(k).body); }

  // Runs one sync and answers it; returns its result.
  SyncResult syncWith(int status, const std::string& answer, SyncOptions options = {}) {
    // Stays empty until the callback runs, so a sync that never reports makes `value()` throw.
    std::optional<SyncResult> result;
    sync.sync(options, [&](SyncResult r) { result = r; });
    // A sync refused before sending leaves nothing pending, and `reply` would then take the front
    // of an empty queue.
    if (!http.pending.empty()) http.reply(status, answer);
    return result.value();
  }

  // Members are built in this order and destroyed in reverse: the store needs kv, and the sync
  // needs kv, http and the two counters its callbacks raise.
  platform::MemoryStore kv;
  FakeHttp http;
  PlayerStore store{kv, "skidlark"};
  int reapplied = 0;
  int redrawn = 0;
  MetaSync sync{kv, http, "https://game.test", {[this] { ++reapplied; }, [this] { ++redrawn; }}};
};

// Two ways to be refused without a request: a store but no marked key, although a player id is
// stored, and a marked key but no store. Both still report through the callback, before `sync`
// returns.
TEST_F(MetaSyncTest, WithoutKeyOrStoreNothingIsSent) {
  EXPECT_EQ(syncWith(200, R"({"gems":0,"inv":[]})"), SyncResult::offline);
  markKey(kv);
  MetaSync noStore{kv, http, "https://game.test"};
  std::optional<SyncResult> result;
  noStore.sync({}, [&](SyncResult r) { result = r; });
  EXPECT_EQ(result, SyncResult::offline);
  EXPECT_TRUE(http.requests.empty());
}

// Nothing has been synced yet, so the pending amount equals the balance: 95 gems go out as the
// delta under sequence number 1.
TEST_F(MetaSyncTest, FirstSyncSendsTheWholeBalance) {
  markKey(kv);
  store.give(Reward::ofGems(95));
  EXPECT_TRUE(sync.dirty());
  EXPECT_EQ(syncWith(200, R"({"gems":95,"inv":[]})"), SyncResult::ok);

  const auto& request = http.requests.at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://game.test/api/sync");
  EXPECT_EQ(request.headers, (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"}}));
  EXPECT_FALSE(request.keepalive);
  // The body is compared as exact text, so the order of the fields counts too, as does the absence
  // of a "jn" field.
  EXPECT_EQ(request.body, R"({"game":"skidlark","delta":95,"seq":1,"inv":[],"seasons":{},)"
                          R"("daily":{"last":"","step":0,"total":0},"join":false,)"
                          R"("player":"lk_0123456789abcdefghjk","device":"dev000000001"})");
  EXPECT_EQ(store.s.gems, 95);
  EXPECT_EQ(store.s.pend, 0);
  EXPECT_TRUE(store.s.synced);
  EXPECT_EQ(store.s.seq, 1);
  EXPECT_FALSE(sync.syncing);
  // The signature of the merged state is remembered: nothing pending, no looks, no seasons, no
  // daily claim. `dirty` is false while the current signature equals it.
  EXPECT_EQ(sync.lastSig, "0|0|{}|");
  EXPECT_FALSE(sync.dirty());
  EXPECT_EQ(reapplied, 1);
  EXPECT_EQ(redrawn, 1);
  // The merged record has also been written to the key-value store, not just changed in memory.
  EXPECT_TRUE(parsePlayerState(kv.values.at(store.key)).synced);
}

// An answer settles only the amount its request carried. What is earned or spent while it is under
// way has to survive the merge and go out with the next sync.
TEST_F(MetaSyncTest, GemsEarnedInFlightStayPending) {
  markKey(kv);
  store.give(Reward::ofGems(95));
  std::optional<SyncResult> result;
  // The second option asks for a request marked keepalive, which the plain sync above leaves
  // unset.
  sync.sync(SyncOptions{std::nullopt, true}, [&](SyncResult r) { result = r; });
  EXPECT_TRUE(sync.syncing);
  EXPECT_TRUE(http.requests[0].keepalive);

  std::optional<SyncResult> second;
  sync.sync({}, [&](SyncResult r) { second = r; });  // overlapping: refused at once
  EXPECT_EQ(second, SyncResult::offline);
  EXPECT_EQ(http.requests.size(), 1u);

  // Pending goes from 95 to 95 + 15 - 5 = 105 during the flight. The answer takes off the 95 that
  // were sent, leaving 10, and the balance becomes the server's 95 plus those 10.
  store.give(Reward::ofGems(15));
  EXPECT_TRUE(store.spend(5));
  http.reply(200, R"({"gems":95,"inv":[]})");
  EXPECT_EQ(result, SyncResult::ok);
  EXPECT_EQ(store.s.pend, 10);
  EXPECT_EQ(store.s.gems, 105);

  // Only the remaining 10 go out, under the next sequence number. Sending the total again would
  // count the first 95 twice.
  EXPECT_EQ(syncWith(200, R"({"gems":105,"inv":[]})"), SyncResult::ok);
  EXPECT_EQ(sentBody(1)["delta"], 10);
  EXPECT_EQ(sentBody(1)["seq"], 2);
  EXPECT_EQ(store.s.gems, 105);
  EXPECT_EQ(store.s.pend, 0);
}

// A join sends the whole balance, not just the pending part, because the other key has seen none
// of it.
TEST_F(MetaSyncTest, JoiningAnotherKeySendsTheBalanceAndAdoptsIt) {
  markKey(kv);
  store.give(Reward::ofGems(100));
  ASSERT_EQ(syncWith(200, R"({"gems":100,"inv":[]})"), SyncResult::ok);
  store.give(Reward::ofGems(20));  // 120 gems, 20 pending

  // The answer of 420 includes the 120 just sent. Pending becomes 20 - 120 = -100, and the balance
  // shown is 420 - 100 = 320.
  EXPECT_EQ(syncWith(200, R"({"gems":420,"inv":[]})", {.join = kOtherId}), SyncResult::ok);
  const Json body = sentBody(1);
  EXPECT_EQ(body["delta"], 120);
  // Numbering starts again at 1 for the joined key, although 1 was already used under the old one.
  EXPECT_EQ(body["seq"], 1);
  EXPECT_EQ(body["join"], true);
  EXPECT_EQ(body["player"], kOtherId);
  EXPECT_EQ(kv.values["lumora.player"], kOtherId);
  EXPECT_EQ(store.s.pend, -100);  // the part already synced under the old key
  EXPECT_EQ(store.s.gems, 320);
  EXPECT_EQ(store.s.seq, 1);

  // A negative pending amount is sent like any other delta and brings the server's figure to the
  // 320 already shown here.
  ASSERT_EQ(syncWith(200, R"({"gems":320,"inv":[]})"), SyncResult::ok);
  EXPECT_EQ(sentBody(2)["delta"], -100);
  EXPECT_EQ(sentBody(2)["seq"], 2);
  EXPECT_EQ(sentBody(2)["player"], kOtherId);
  // The syncs after the join carry its token, so a copy of one from before it is told apart.
  ASSERT_TRUE(body.contains("jn"));
  EXPECT_EQ(sentBody(2)["jn"], body["jn"]);
  EXPECT_FALSE(sentBody(0).contains("jn"));
}

// Each join attempt makes a new token, and the one that succeeded is the one kept for later syncs.
TEST_F(MetaSyncTest, AJoinRetriedAfterAFailureCarriesATokenOfItsOwnAndTheSyncsAfterItThatOne) {
  markKey(kv);
  // The failed attempt reports offline and the same join can simply be made again.
  ASSERT_EQ(syncWith(500, "{}", {.join = kOtherId}), SyncResult::offline);
  ASSERT_EQ(syncWith(200, R"({"gems":0,"inv":[]})", {.join = kOtherId}), SyncResult::ok);
  ASSERT_NE(sentBody(0)["jn"], sentBody(1)["jn"]);
  ASSERT_EQ(syncWith(200, R"({"gems":0,"inv":[]})"), SyncResult::ok);
  EXPECT_EQ(sentBody(2)["jn"], sentBody(1)["jn"]);
  // A token kept for another key is not sent with this one's syncs.
  kv.values["lumora.player"] = "lk_0123456789abcdefghjk";
  ASSERT_EQ(syncWith(200, R"({"gems":0,"inv":[]})"), SyncResult::ok);
  EXPECT_FALSE(sentBody(3).contains("jn"));
}

// A 404 to a join means the key does not exist, which is reported apart from offline. The state,
// the stored player id and the unmarked key must all stay as they were.
TEST_F(MetaSyncTest, JoiningAnUnknownKeyChangesNothing) {
  store.give(Reward::ofGems(30));
  const PlayerState before = store.s;
  EXPECT_EQ(syncWith(404, "{}", {.join = kOtherId}), SyncResult::unknown);
  EXPECT_EQ(store.s, before);
  EXPECT_EQ(kv.values["lumora.player"], "lk_0123456789abcdefghjk");
  EXPECT_FALSE(hasKey(kv));
  EXPECT_FALSE(sync.syncing);
  // A join with something that is no player id is not sent at all.
  EXPECT_EQ(syncWith(200, "{}", {.join = "lk_bad"}), SyncResult::offline);
  // The count is the real check here: an empty object is a bad answer and would give offline as
  // well, even if the request had gone out.
  EXPECT_EQ(http.requests.size(), 1u);
}

// Merging never takes anything away locally: looks and claimed tiers are united, the higher points
// total wins, and the daily record with the later day is kept.
TEST_F(MetaSyncTest, MergesLooksSeasonsAndDaily) {
  markKey(kv);
  store.give(Reward::ofItem("winter-kart"));
  store.s.seasons["winter-2026"] = {50, {0, 2}, {1}, Json::object()};
  store.s.daily = {"2027-01-05", 3, 3, Json::object()};
  store.equip("kart", "winter-kart");
  EXPECT_EQ(syncWith(200, R"({"gems":0,"inv":["candy-kart","no-such-look","winter-kart","fx-winter"],)"
                          R"("seasons":{"winter-2026":{"pts":20,"free":[1,0],"prem":[3]},)"
                          R"("autumn-2026":{"pts":70,"free":[0]}},)"
                          R"("daily":{"last":"2027-01-04","step":6,"total":9},"extra":"ignored"})"),
            SyncResult::ok);
  // Local looks keep their place and new ones follow in the answer's order. The id missing from
  // the catalogue is dropped.
  EXPECT_EQ(store.s.inv, (std::vector<std::string>{"winter-kart", "candy-kart", "fx-winter"}));
  const auto& winter = store.s.seasons.at("winter-2026");
  // The local 50 beats the answer's 20. Claimed tiers {0, 2} joined with [1, 0] give {0, 2, 1}, so
  // the duplicate 0 is not added again.
  EXPECT_EQ(winter.pts, 50);
  EXPECT_EQ(winter.free, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(winter.prem, (std::vector<int>{1, 3}));
  EXPECT_EQ(store.s.seasons.at("autumn-2026").pts, 70);
  EXPECT_EQ(store.s.daily.last, "2027-01-05");  // the answer's day is earlier: local kept

  // The second answer carries a later day and replaces the daily record as a whole: it has no step
  // or total, so both become 0 instead of keeping the local 3. The empty inventory removes no
  // looks.
  for (const char* day : {"2027-01-05", "2027-01-06"}) {
    const std::string answer = std::string(R"({"gems":0,"inv":[],"daily":{"last":")") + day + R"("}})";
    ASSERT_EQ(syncWith(200, answer), SyncResult::ok);
  }
  EXPECT_EQ(store.s.daily, (DailyState{"2027-01-06", 0, 0, Json::object()}));
}

// An answer is checked completely before any of it is applied, so one bad field rejects the rest
// with it.
TEST_F(MetaSyncTest, BadAnswersChangeNothing) {
  markKey(kv);
  store.give(Reward::ofGems(95));
  // The rows cover failed statuses, text that is not a JSON object, missing or mistyped fields,
  // and values out of range: 1e400 does not fit a double, and a daily step of 12 lies outside the
  // week of seven gifts. A valid gems figure beside a damaged season is not taken either.
  const struct {
    int status;
    const char* body;
  } cases[] = {
      {500, R"({"gems":10,"inv":[]})"},
      {0, ""},
      {302, ""},
      {200, "not json"},
      {200, "[1,2]"},
      {200, R"({"inv":[]})"},
      {200, R"({"gems":10})"},
      {200, R"({"gems":"10","inv":[]})"},
      {200, R"({"gems":1e400,"inv":[]})"},
      {200, R"({"gems":10.5,"inv":[]})"},
      {200, R"({"gems":10,"inv":{"a":1}})"},
      {200, R"({"gems":10,"inv":["ok",7]})"},
      {200, R"({"gems":10,"inv":[],"seasons":[]})"},
      {200, R"({"gems":10,"inv":[],"seasons":{"w-2026":{"pts":"x"}}})"},
      {200, R"({"gems":10,"inv":[],"seasons":{"w-2026":{"free":[0,"1"]}}})"},
      {200, R"({"gems":10,"inv":[],"daily":{"last":5}})"},
      {200, R"({"gems":10,"inv":[],"daily":{"last":"2027-01-01","step":12}})"},
      {200, R"({"gems":10,"inv":[],"daily":"2027-01-01"})"},
  };
  const PlayerState before = store.s;
  const std::string storedBefore = kv.values.at(store.key);
  for (const auto& c : cases) {
    EXPECT_EQ(syncWith(c.status, c.body), SyncResult::offline) << c.body;
    EXPECT_EQ(store.s, before) << c.body;
    // The remembered signature stays empty, so the unsent gems still count as a change to sync.
    EXPECT_EQ(sync.lastSig, "") << c.body;
    EXPECT_FALSE(sync.syncing);
  }
  EXPECT_EQ(kv.values.at(store.key), storedBefore);
  // Only an accepted answer moves the sequence number on, so every attempt goes out as number 1.
  for (std::size_t k = 0; k < http.requests.size(); ++k) EXPECT_EQ(sentBody(k)["seq"], 1);  // resent
  EXPECT_EQ(reapplied, 0);
}

// A response with error text counts as a failed transfer, here even with a status that would tell
// a join its key is unknown.
TEST_F(MetaSyncTest, TransferErrorIsOfflineEvenWith404) {
  markKey(kv);
  std::optional<SyncResult> result;
  sync.sync({}, [&](SyncResult r) { result = r; });
  http.reply(404, "", "connection reset");
  EXPECT_EQ(result, SyncResult::offline);
}

TEST_F(MetaSyncTest, UnusableStoreIsOffline) {
  // The key is marked before the store turns read-only, so the missing id is what stops the sync.
  markKey(kv);
  kv.values.erase("lumora.player");
  kv.readOnly = true;  // no id can be made
  EXPECT_EQ(syncWith(200, R"({"gems":0,"inv":[]})"), SyncResult::offline);
  EXPECT_TRUE(http.requests.empty());
}

// The callback outlives its sync inside the fake client's queue. Running it then must touch
// neither the destroyed sync nor the store, which is still alive.
TEST_F(MetaSyncTest, AnswerAfterTheSyncIsGoneIsDropped) {
  markKey(kv);
  {
    MetaSync shortLived{kv, http, "https://game.test"};
    shortLived.setStore(&store);
    shortLived.sync({});
  }
  http.reply(200, R"({"gems":1000,"inv":[]})");
  EXPECT_EQ(store.s.gems, 0);
}

// The signature joins the pending amount, the number of looks, the seasons as JSON and the last
// daily day with bars. It holds the count of looks, not their ids.
TEST_F(MetaSyncTest, SignatureTracksWhatSyncCarries) {
  store.s.synced = true;
  store.s.pend = -3;
  store.s.inv = {"a", "b"};
  store.s.seasons["w-2026"] = {4, {0}, {}, Json::object()};
  store.s.daily.last = "2027-01-02";
  EXPECT_EQ(sync.sig(), R"(-3|2|{"w-2026":{"pts":4,"free":[0],"prem":[]}}|2027-01-02)");
  sync.lastSig = sync.sig();
  EXPECT_FALSE(sync.dirty());
  store.s.eq["kart"] = "a";  // not carried by sync
  EXPECT_FALSE(sync.dirty());
  // The season goes from 4 to 5 points, which changes the JSON part of the signature.
  store.addPoints("w-2026", 1);
  EXPECT_TRUE(sync.dirty());
}

}  // namespace
}  // namespace meta
