// The stored record: field order, fields carried along, and damaged records that must neither
// crash nor spill into the good fields.
#include <gtest/gtest.h>

#include "meta/model/player_state.h"
#include "platform/net/bounded_json.h"

namespace meta {
namespace {

// Unknown fields sit at the top level, in daily and in a season. Known fields come out in a fixed
// order with defaults filled in; unknown ones follow in their stored order, zz before aa.
TEST(PlayerState, WritesFieldsInOrderAndCarriesUnknownOnes) {
  const std::string stored =
      R"({"v":1,"zz":{"deep":[1]},"gems":5,"daily":{"last":"2027-01-02","step":1,"total":1,"x":2},)"
      R"("seasons":{"winter-2026":{"pts":12,"free":[0],"prem":[],"note":"kept"}},"aa":true})";
  const PlayerState s = parsePlayerState(stored);
  EXPECT_EQ(s.gems, 5);
  EXPECT_EQ(dumpJson(toJson(s)), R"({"v":1,"gems":5,"inv":[],"eq":{},"fx":"auto",)"
                                 R"("daily":{"last":"2027-01-02","step":1,"total":1,"x":2},)"
                                 R"("seasons":{"winter-2026":{"pts":12,"free":[0],"prem":[],"note":"kept"}},)"
                                 R"("pend":0,"synced":false,"seq":0,"zz":{"deep":[1]},"aa":true})");
  EXPECT_EQ(parsePlayerState(dumpJson(toJson(s))), s);
}

// The version must be the number 1: 2, the text "1" and no version at all each give a complete
// default record, so the 50 gems beside them must not get through.
TEST(PlayerState, UnreadableOrOtherVersionGivesDefaults) {
  for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"v\":2,\"gems\":50}", "{\"gems\":50}",
                           "{\"v\":\"1\",\"gems\":50}", "{\"v\":1,\"gems\":5"})
    EXPECT_EQ(parsePlayerState(text), PlayerState{}) << text;
  // The brackets balance and the version is right, so depth alone is the reason for refusal.
  const std::string deep = "{\"v\":1,\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
  EXPECT_EQ(parsePlayerState(deep), PlayerState{});
}

// Builds a list of distinct ids: n = 3 gives ["l0","l1","l2"], with a comma before each id but the
// first.
std::string manyIds(int n) {
  std::string list = "[";
  for (int k = 0; k < n; ++k) list += (k ? ",\"l" : "\"l") + std::to_string(k) + "\"";
  return list + "]";
}

// check is a plain function pointer, so the lambdas in the table cannot capture anything.
struct FieldCase {
  const char* what;
  std::string field;  // `"name":value` laid over a good record
  bool (*check)(const PlayerState&);
};

TEST(PlayerState, BadFieldsFallBackAloneAndOthersSurvive) {
  // gems must be a whole number from 0 up to a limit: 7.0 passes as 7, while 2.5 and
  // 18014398509481984, which is 2^54, fall back to 0. pend may be negative, since spending can
  // outweigh earnings.
  const FieldCase cases[] = {
      {"gems as text", R"("gems":"12")", [](const PlayerState& s) { return s.gems == 0; }},
      {"gems negative", R"("gems":-3)", [](const PlayerState& s) { return s.gems == 0; }},
      {"gems huge", R"("gems":1e300)", [](const PlayerState& s) { return s.gems == 0; }},
      {"gems beyond 2^53", R"("gems":18014398509481984)", [](const PlayerState& s) { return s.gems == 0; }},
      {"gems past uint64", R"("gems":99999999999999999999999)", [](const PlayerState& s) { return s.gems == 0; }},
      {"gems fractional", R"("gems":2.5)", [](const PlayerState& s) { return s.gems == 0; }},
      {"gems whole float", R"("gems":7.0)", [](const PlayerState& s) { return s.gems == 7; }},
      {"pend negative", R"("pend":-40)", [](const PlayerState& s) { return s.pend == -40; }},
      {"inv a record", R"("inv":{"a":1})", [](const PlayerState& s) { return s.inv.empty(); }},
      {"inv huge", "\"inv\":" + manyIds(5000), [](const PlayerState& s) { return s.inv.empty(); }},
      {"inv mixed", R"("inv":["a",3,null,"b","a",["c"]])",
       [](const PlayerState& s) {
         // Entries that are not text are dropped one by one and the second "a" is left out; the
         // rest keep their order.
         return s.inv == std::vector<std::string>{"a", "b"};
       }},
      {"eq entries", R"("eq":{"kart":"candy-kart","trail":5})",
       [](const PlayerState& s) { return s.eq.size() == 1 && s.eq.at("kart") == "candy-kart"; }},
      {"fx number", R"("fx":3)", [](const PlayerState& s) { return s.fx == "auto"; }},
      {"daily step out of range", R"("daily":{"last":"2027-01-01","step":9,"total":3})",
       [](const PlayerState& s) { return s.daily.step == 0 && s.daily.total == 3 && s.daily.last == "2027-01-01"; }},
      {"daily a list", R"("daily":[1])", [](const PlayerState& s) { return s.daily == DailyState{}; }},
      {"season progress", R"("seasons":{"a-2027":{"pts":-5,"free":[0,"x",2,0,5000],"prem":7},"b-2027":3})",
       [](const PlayerState& s) {
         // Points below 0 become 0. From the free list the text, the repeated 0 and the 5000 go,
         // leaving 0 and 2; b-2027 is no record and is dropped whole.
         return s.seasons.size() == 1 && s.seasons.at("a-2027").pts == 0 &&
                s.seasons.at("a-2027").free == std::vector<int>{0, 2} && s.seasons.at("a-2027").prem.empty();
       }},
      {"synced as number", R"("synced":1)", [](const PlayerState& s) { return !s.synced; }},
      {"seq negative", R"("seq":-1)", [](const PlayerState& s) { return s.seq == 0; }},
  };
  for (const auto& c : cases) {
    // The case's field comes last, and the later of two equal names must win; otherwise the gems
    // cases would read the good 20 instead.
    const std::string text = R"({"v":1,"gems":20,"fx":"off","seq":4,"synced":true,)" + c.field + "}";
    const PlayerState s = parsePlayerState(text);
    EXPECT_TRUE(c.check(s)) << c.what;
    // The good fields around the bad one keep their stored values (unless it replaced them).
    if (c.field.rfind("\"fx\"", 0) != 0) {
      EXPECT_EQ(s.fx, "off") << c.what;
    }
    // rfind from position 0 can match only at the start, so this asks whether the case itself is
    // about seq.
    if (c.field.rfind("\"seq\"", 0) != 0) {
      EXPECT_EQ(s.seq, 4) << c.what;
    }
  }
}

TEST(BoundedJson, RefusesOversizedOrDeepText) {
  // The limits are 100 characters and a depth of 3: three nested lists just fit, a fourth does
  // not.
  EXPECT_TRUE(platform::parseBoundedJson("[[[1]]]", 100, 3));
  EXPECT_FALSE(platform::parseBoundedJson("[[[[1]]]]", 100, 3));
  EXPECT_TRUE(platform::parseBoundedJson(R"(["[[[[[["])", 100, 3));  // brackets inside text do not count
  // Blanks around a value are valid JSON, so the length of 201 is what gets refused.
  EXPECT_FALSE(platform::parseBoundedJson(std::string(200, ' ') + "1", 100, 3));
  // Too large for a double, and refused even under the default limits.
  EXPECT_FALSE(platform::parseBoundedJson("1e400"));
}

}  // namespace
}  // namespace meta
