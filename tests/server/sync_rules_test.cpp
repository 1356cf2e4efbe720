// Reading sync bodies and applying them to an account, without a network.
#include <gtest/gtest.h>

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
  // Much deeper than the nested(64) case and never closed, so the parser must give up without
  // running out of stack.
  EXPECT_FALSE(server::parseSyncRequest(std::string(100'000, '['), error));
  std::string longBody = validBody().dump();
  // The padding goes in after the opening brace and keeps the JSON well formed; the length is what
  // gets it refused.
  longBody.insert(1, "\"pad\":\"" + std::string(70'000, 'x') + "\",");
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

// The first call moves the device's record to seq 1, so a second seq 1 and a seq 0 are both
// ignored and the gems stay at 95. Seq 2 is new, and 95 - 500 is held at 0.
TEST(SyncMerge, DeltaAppliesOncePerDeviceAndSeq) {
  server::AccountProgress account;
  server::DeviceSequence device;
  EXPECT_TRUE(server::applySync(account, device, request(95, 1)));
  EXPECT_FALSE(server::applySync(account, device, request(95, 1)));  // the same request again
  EXPECT_FALSE(server::applySync(account, device, request(10, 0)));  // an older one
  EXPECT_EQ(account.gems, 95);
  EXPECT_TRUE(server::applySync(account, device, request(-500, 2)));
  EXPECT_EQ(account.gems, 0);  // never below 0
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
