// Reading sync bodies and applying them to an account, without a network.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "server/sync_merge.h"
#include "server/sync_request.h"

namespace {

using server::Json;

// Checks parseSyncRequest() and applySync() by calling them directly. The parser tests start from
// validBody(): parse() expects a body to be accepted, while the refusal cases each spoil that body
// in one way, so a failure points at one rule. The merge tests skip parsing: request() builds the
// finished structure, and applySync() changes the account and the device's sequence record in
// place, its result telling whether the delta counted.
Json validBody() {
  return Json::parse(R"({"game":"skidlark","delta":95,"seq":1,"inv":["winter-kart"],
    "seasons":{"winter-2026":{"pts":40,"free":[0,1],"prem":[1]}},
    "daily":{"last":"2026-12-20","step":3,"total":10},"join":false,
    "player":"lk_0123456789abcdefghjk","device":"abcdef012345"})");
}

// Turns the body back into text, since the parser takes text. A refusal is recorded as a failure
// and a default request returned, so the calling test carries on without reading an empty
// optional.
server::SyncRequest parse(const Json& body) {
  std::string error;
  auto request = server::parseSyncRequest(body.dump(), error);
  EXPECT_TRUE(request) << error;
  return request.value_or(server::SyncRequest{});
}

TEST(SyncRequest, ReadsTheBodyTheGameSends) {
  const server::SyncRequest r = parse(validBody());
  EXPECT_EQ(r.player, "lk_0123456789abcdefghjk");
  EXPECT_EQ(r.delta, 95);
  EXPECT_EQ(r.seq, 1);
  EXPECT_FALSE(r.join);
  ASSERT_EQ(r.progress.seasons.size(), 1u);
  EXPECT_EQ(r.progress.seasons[0].second.free, (std::vector<int>{0, 1}));
  EXPECT_EQ(r.progress.daily.last, "2026-12-20");
  // The legacy id form, a negative delta and absent optional parts are fine too.
  Json legacy = validBody();
  // The older form has 24 characters after "lp_" and allows letters such as "i" that the "lk_"
  // form refuses.
  legacy["player"] = "lp_abcdefghijklmnopqrstuvwx";
  legacy["delta"] = -40;
  legacy.erase("seasons");
  legacy.erase("daily");
  EXPECT_EQ(parse(legacy).delta, -40);
}

// One way to break a valid body. The name becomes part of the test's name, so it must be unique
// and use only letters and digits.
struct BadBody {
  const char* name;
  std::function<void(Json&)> spoil;
};

class SyncRequestRefuses : public testing::TestWithParam<BadBody> {};

TEST_P(SyncRequestRefuses, Body) {
  Json body = validBody();
  GetParam().spoil(body);
  std::string error;
  // A refusal has to come with a reason, not only with an empty result.
  EXPECT_FALSE(server::parseSyncRequest(body.dump(), error));
  EXPECT_FALSE(error.empty());
}

// Wraps the number 1 in the given number of arrays: nested(2) is [[1]].
Json nested(int depth) {
  Json v = 1;
  for (int i = 0; i < depth; ++i) v = Json::array({v});
  return v;
}

// Several cases sit just past one rule. 9e18 still fits a signed 64-bit integer and 18e18 fits
// only an unsigned one, so both the range check and the conversion are tried. "tomorrow!!" has the
// ten characters of a date, the device "abcdef01234" is one short of twelve, and
// "lk_0123456789abcdefghik" differs from the valid id in a single letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncRequestRefuses,
    testing::Values(
        BadBody{"DeltaAsText", [](Json& b) { b["delta"] = "95"; }},
        BadBody{"DeltaFraction", [](Json& b) { b["delta"] = 1.5; }},
        BadBody{"DeltaHuge", [](Json& b) { b["delta"] = 1e15; }},
        BadBody{"DeltaHugeInteger", [](Json& b) { b["delta"] = std::int64_t{9'000'000'000'000'000'000}; }},
        BadBody{"DeltaAboveSignedRange", [](Json& b) { b["delta"] = std::uint64_t{18'000'000'000'000'000'000u}; }},
        BadBody{"SeqZero", [](Json& b) { b["seq"] = 0; }}, BadBody{"SeqMissing", [](Json& b) { b.erase("seq"); }},
        BadBody{"GameMissing", [](Json& b) { b.erase("game"); }},
        BadBody{"GameWithSlash", [](Json& b) { b["game"] = "../x"; }},
        BadBody{"PlayerUpperCase", [](Json& b) { b["player"] = "lk_0123456789ABCDEFGHJK"; }},
        BadBody{"PlayerWithExcludedLetter", [](Json& b) { b["player"] = "lk_0123456789abcdefghik"; }},
        BadBody{"PlayerTooShort", [](Json& b) { b["player"] = "lk_0123"; }},
        BadBody{"PlayerSqlText", [](Json& b) { b["player"] = "lk_'; DROP TABLE players;--"; }},
        BadBody{"DeviceEleven", [](Json& b) { b["device"] = "abcdef01234"; }},
        BadBody{"DeviceNumber", [](Json& b) { b["device"] = 123456789012; }},
        BadBody{"JoinAsText", [](Json& b) { b["join"] = "true"; }},
        BadBody{"InvNotList", [](Json& b) { b["inv"] = "winter-kart"; }},
        BadBody{"InvHugeList", [](Json& b) { b["inv"] = Json(std::vector<std::string>(5000, "x")); }},
        BadBody{"InvLongId", [](Json& b) { b["inv"] = Json::array({std::string(200, 'a')}); }},
        BadBody{"InvNumber", [](Json& b) { b["inv"] = Json::array({7}); }},
        BadBody{"SeasonNotObject", [](Json& b) { b["seasons"]["winter-2026"] = 4; }},
        BadBody{"SeasonNegativePoints", [](Json& b) { b["seasons"]["winter-2026"]["pts"] = -1; }},
        BadBody{"SeasonHugeIndex", [](Json& b) { b["seasons"]["winter-2026"]["free"] = Json::array({100000}); }},
        BadBody{"DailyBadDay", [](Json& b) { b["daily"]["last"] = "tomorrow!!"; }},
        BadBody{"DailyStepSeven", [](Json& b) { b["daily"]["step"] = 7; }},
        BadBody{"DeepNesting", [](Json& b) { b["extra"] = nested(64); }},
        BadBody{"NotAnObject",
                [](Json& b) {
                  // Replaces the whole body, so the top level itself has the wrong type although
                  // the text is valid JSON.
                  b = Json::array({1, 2});
                }}),
    [](const testing::TestParamInfo<BadBody>& info) { return info.param.name; });

TEST(SyncRequestRefusesText, NotJsonOrTooLong) {
  std::string error;
  EXPECT_FALSE(server::parseSyncRequest("{\"game\":", error));
  EXPECT_FALSE(server::parseSyncRequest(std::string(100'000, '['), error));
  std::string longBody = validBody().dump();
  longBody.insert(1, "\"pad\":\"" + std::string(300'000, 'x') + "\",");
  EXPECT_FALSE(server::parseSyncRequest(longBody, error));
}

// Leaves progress at its defaults, so a test that does not fill it in is about gems and sequence
// numbers alone.
server::SyncRequest request(std::int64_t delta, std::int64_t seq, bool join = false) {
  server::SyncRequest r;
  r.game = "skidlark";
  r.player = "lk_0123456789abcdefghjk";
  r.device = "abcdef012345";
  r.delta = delta;
  r.seq = seq;
  r.join = join;
  return r;
}

TEST(SyncMerge, DeltaAppliesOncePerDeviceAndSeq) {
  server::AccountProgress account;
  server::DeviceSequence device;
  EXPECT_TRUE(server::applySync(account, device, request(95, 1)));
  EXPECT_FALSE(server::applySync(account, device, request(95, 1)));  // the same request again
  EXPECT_FALSE(server::applySync(account, device, request(10, 0)));  // an older one
  EXPECT_EQ(account.gems, 95);
}

TEST(SyncMerge, GemsSpentTwiceAreADebtThatGainsPayBack) {
  // Two devices spend the same 100 gems while offline; then one earns 30.
  server::AccountProgress account;
  server::DeviceSequence phone, laptop;
  ASSERT_TRUE(server::applySync(account, phone, request(100, 1)));
  server::SyncRequest spend = request(-100, 1);
  spend.device = "laptop000001";
  ASSERT_TRUE(server::applySync(account, laptop, spend));
  ASSERT_TRUE(server::applySync(account, phone, request(-100, 2)));
  EXPECT_EQ(account.gems, -100);
  ASSERT_TRUE(server::applySync(account, phone, request(30, 3)));
  EXPECT_EQ(account.gems, -70) << "a debt is paid back, not forgiven";
}

TEST(SyncMerge, NoOrderOfRequestsCreatesGems) {
  // Joins handing the balance back and forth, spends below zero, retries and late copies of any
  // earlier request: the balance is always the sum of the deltas of the requests that were
  // applied. As the game does, plain requests carry the token of their device's latest join.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    server::AccountProgress account;
    server::DeviceSequence devices[3];
    std::vector<server::SyncRequest> sent;
    std::int64_t seqs[3] = {0, 0, 0};
    std::string tokens[3];
    std::int64_t applied = 0;
    for (int step = 0; step < 40; ++step) {
      const int d = static_cast<int>(random() % 3);
      server::SyncRequest r;
      const int what = static_cast<int>(random() % 10);
      if (what < 2 && !sent.empty()) {
        r = sent[random() % sent.size()];  // a copy of an earlier request, however late
      } else {
        const bool join = what == 2;
        seqs[d] = join ? 1 : seqs[d] + 1;
        if (join) tokens[d] = "j" + std::to_string(round) + "x" + std::to_string(step);
        r = request(static_cast<std::int64_t>(random() % 201) - 100, seqs[d], join);
        r.device = "device00000" + std::to_string(d);
        r.joinToken = tokens[d];
        sent.push_back(r);
      }
      const int device = r.device.back() - '0';
      if (server::applySync(account, devices[device], r)) applied += r.delta;
      ASSERT_EQ(account.gems, applied) << "round " << round << " step " << step;
    }
    // Every request was applied at most once: replaying all of them changes nothing.
    for (const auto& r : sent) EXPECT_FALSE(server::applySync(account, devices[r.device.back() - '0'], r));
  }
}

TEST(SyncMerge, APlainRequestFromBeforeTheLatestJoinIsARepeat) {
  server::AccountProgress account;
  server::DeviceSequence device;
  // The device syncs the install's own key, joins another and then this one again.
  for (int seq = 1; seq <= 4; ++seq) ASSERT_TRUE(server::applySync(account, device, request(10, seq)));
  server::SyncRequest join = request(5, 1, true);
  join.joinToken = "backagain0000001";
  ASSERT_TRUE(server::applySync(account, device, join));
  // Its answer was lost: the game joins again with a token of its own, and keeps that one.
  server::SyncRequest retry = join;
  retry.joinToken = "backagain0000002";
  ASSERT_FALSE(server::applySync(account, device, retry));
  EXPECT_EQ(account.gems, 45);

  server::SyncRequest next = request(3, 2);
  next.joinToken = retry.joinToken;
  struct Case {
    const char* what;
    server::SyncRequest request;
    bool applies;
  };
  server::SyncRequest foreign = request(100, 3);
  foreign.joinToken = "someotherjoin001";
  const Case cases[] = {
      {"a copy of the old seq 2, which the new sequence reaches next", request(10, 2), false},
      {"the game's seq 2, under the retried join's token", next, true},
      {"the same again", next, false},
      {"a copy of the old seq 4, ahead of the new sequence", request(10, 4), false},
      {"a seq 3 under a token this device never sent", foreign, false},
  };
  for (const auto& c : cases) EXPECT_EQ(server::applySync(account, device, c.request), c.applies) << c.what;
  EXPECT_EQ(account.gems, 48);
  // Under the first join's token, the game's requests apply as well.
  server::SyncRequest third = request(2, 3);
  third.joinToken = join.joinToken;
  EXPECT_TRUE(server::applySync(account, device, third));
  // A device whose latest join carried no token is judged by seq alone.
  server::DeviceSequence old;
  ASSERT_TRUE(server::applySync(account, old, request(1, 1, true)));
  EXPECT_TRUE(server::applySync(account, old, request(1, 2)));
  EXPECT_FALSE(server::applySync(account, old, request(1, 2)));
}

// After seq 5, a plain request with seq 1 would count as old. The join flag makes it start a new
// sequence, so 100 + 100 = 200. The final request has seq 2, still below 5, and is accepted only
// because the join reset the record: 200 - 100 = 100.
TEST(SyncMerge, JoinRestartsTheSequenceButARepeatedJoinCountsOnce) {
  server::AccountProgress account;
  server::DeviceSequence device;
  ASSERT_TRUE(server::applySync(account, device, request(100, 5)));
  // The game restarts seq at 1 when it adopts a key, also one this device had before.
  EXPECT_TRUE(server::applySync(account, device, request(100, 1, true)));
  EXPECT_EQ(account.gems, 200);
  EXPECT_FALSE(server::applySync(account, device, request(100, 1, true)));  // a retry of that join
  EXPECT_TRUE(server::applySync(account, device, request(-100, 2)));
  EXPECT_EQ(account.gems, 100);
}

TEST(SyncMerge, ALateCopyOfAJoinIsARepeatAndANewJoinIsNot) {
  server::AccountProgress account;
  server::DeviceSequence device;
  server::SyncRequest join = request(50, 1, true);
  join.joinToken = "firstjoin0000001";
  ASSERT_TRUE(server::applySync(account, device, join));
  for (auto [delta, seq] : {std::pair{-50, 2}, std::pair{5, 3}}) {
    server::SyncRequest plain = request(delta, seq);
    plain.joinToken = join.joinToken;
    ASSERT_TRUE(server::applySync(account, device, plain));
  }
  EXPECT_FALSE(server::applySync(account, device, join)) << "the same join, arriving after later syncs";
  EXPECT_EQ(account.gems, 5);
  // The player adopting the same key again sends a join with a token of its own.
  server::SyncRequest again = request(5, 1, true);
  again.joinToken = "secondjoin000002";
  EXPECT_TRUE(server::applySync(account, device, again));
  EXPECT_EQ(account.gems, 10);
  EXPECT_EQ(server::joinsFromText(server::joinsText(device.joins)), device.joins);
  // A join without a token, retried at the seq it was applied at, counts once too.
  server::DeviceSequence other;
  EXPECT_TRUE(server::applySync(account, other, request(-40, 3, true)));
  EXPECT_FALSE(server::applySync(account, other, request(-40, 3, true)));
  EXPECT_EQ(account.gems, -30);
}

TEST(SyncMerge, InventorySeasonsAndDailyMergeFromBothSides) {
  server::AccountProgress account;
  account.inv = {"a", "b"};
  // Each season holds its points, then the free and the premium indexes.
  account.seasons = {{"winter-2026", {50, {0}, {}}}, {"spring-2027", {5, {}, {}}}};
  account.daily = {"2026-12-20", 3, 10};
  server::DeviceSequence device;

  server::SyncRequest r = request(0, 1);
  // "a" is already owned, so only "c" and "d" are appended behind the account's own entries.
  r.progress.inv = {"c", "a", "d"};
  // The shared season keeps the higher points, 50 over 40, and joins the index lists: {0} with {2,
  // 0} gives {0, 2}. The season new to the account goes to the end, at index 2.
  r.progress.seasons = {{"winter-2026", {40, {2, 0}, {1}}}, {"autumn-2026", {7, {0}, {}}}};
  // Step and total are both higher than the account's, so taking the maximum of each field would
  // fail here; the date alone decides.
  r.progress.daily = {"2026-12-19", 5, 12};  // earlier: the account's streak stays
  ASSERT_TRUE(server::applySync(account, device, r));
  EXPECT_EQ(account.inv, (std::vector<std::string>{"a", "b", "c", "d"}));
  ASSERT_EQ(account.seasons.size(), 3u);
  EXPECT_EQ(account.seasons[0].second.pts, 50);
  EXPECT_EQ(account.seasons[0].second.free, (std::vector<int>{0, 2}));
  EXPECT_EQ(account.seasons[0].second.prem, (std::vector<int>{1}));
  EXPECT_EQ(account.seasons[2].first, "autumn-2026");
  EXPECT_EQ(account.daily.last, "2026-12-20");

  // The device's record is now at 1, so the next request needs a higher seq to count as new.
  r.seq = 2;
  // The total falls from 12 in the last request to 11, yet it is stored as sent, with its step.
  r.progress.daily = {"2026-12-21", 4, 11};  // later: wins whole
  ASSERT_TRUE(server::applySync(account, device, r));
  EXPECT_EQ(account.daily.step, 4);
  EXPECT_EQ(account.daily.total, 11);
}

}  // namespace
