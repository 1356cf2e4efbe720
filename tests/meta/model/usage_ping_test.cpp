// The daily usage ping: once per UTC day, never in debug mode or under automation.
#include <gtest/gtest.h>

#include "meta/model/usage_ping.h"
#include "model_fixtures.h"
#include "platform/store/memory_store.h"

namespace meta {
namespace {

using test::FakeHttp;

constexpr std::int64_t kHour = 3'600'000;
// 2027-01-05T04:30:00Z: 23:30 on the 4th in New York.
constexpr std::int64_t kLateEveningNy = 1'799'123'400'000;

class UsagePingTest : public ::testing::Test {
 protected:
  // Both tests of refusal rely on the default of false here: automation has to be asked for, so
  // another reason must explain a false result.
  bool ping(std::int64_t nowMs, bool automated = false) {
    return usagePing(kv, http, {"skidlark", "https://game.test", nowMs, automated});
  }

  test::TimeZone zone{"America/New_York"};
  platform::MemoryStore kv;
  FakeHttp http;
};

TEST_F(UsagePingTest, OncePerUtcDay) {
  EXPECT_TRUE(ping(kLateEveningNy));
  ASSERT_EQ(http.requests.size(), 1u);
  const auto& request = http.requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://game.test/api/hello");
  EXPECT_EQ(request.body, R"({"g":"skidlark","p":"windows","n":1})");
  EXPECT_EQ(request.headers, (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "text/plain"}}));
  EXPECT_TRUE(request.keepalive);
  // The instant falls on different dates in the two zones, so a day taken from local time would
  // store 2027-01-04 here.
  EXPECT_EQ(kv.values["lumora.hello.skidlark"], "2027-01-05");

  // 00:30 the next local day is still the same UTC day.
  EXPECT_FALSE(ping(kLateEveningNy + kHour));
  EXPECT_EQ(http.requests.size(), 1u);

  // This is 04:30 UTC on the 6th but still 23:30 on the 5th in New York. The body now carries n as
  // 0, since a day was already stored before this call.
  EXPECT_TRUE(ping(kLateEveningNy + 24 * kHour));
  EXPECT_EQ(http.requests.back().body, R"({"g":"skidlark","p":"windows","n":0})");
  http.reply(500);  // the outcome is ignored
  http.reply(0, "", "no network");
}

TEST_F(UsagePingTest, SkippedInDebugModeAndUnderAutomation) {
  kv.values["skidlark.debug"] = "1";
  EXPECT_FALSE(ping(kLateEveningNy));
  // A skipped call must leave no day behind, or the first real ping of that day would be taken for
  // a repeat.
  EXPECT_FALSE(kv.values.count("lumora.hello.skidlark"));
  kv.values.erase("skidlark.debug");
  // The prefix need not be the game's own: another key ending in .debug stops the ping too.
  kv.values["anything.debug"] = "";
  EXPECT_FALSE(ping(kLateEveningNy));
  kv.values.erase("anything.debug");
  EXPECT_FALSE(ping(kLateEveningNy, true));
  EXPECT_FALSE(kv.values.count("lumora.hello.skidlark"));
  EXPECT_TRUE(http.requests.empty());
}

TEST_F(UsagePingTest, UnusableStoreSendsNothing) {
  // A store that can't keep the day must stop the request as well; otherwise the ping would go out
  // again at the next call.
  kv.readOnly = true;
  EXPECT_FALSE(ping(kLateEveningNy));
  kv.failing = true;
  EXPECT_FALSE(ping(kLateEveningNy));
  EXPECT_TRUE(http.requests.empty());
}

}  // namespace
}  // namespace meta
