// The calendar's shape test, its JSON form, and which calendar is put in force: cached, built in,
// or downloaded when the server has a newer one.
#include <gtest/gtest.h>

#include "meta/model/builtin_calendar.h"
#include "meta/model/calendar_json.h"
#include "meta/model/calendar_source.h"
#include "model_fixtures.h"
#include "platform/store/memory_store.h"

namespace meta {
namespace {

using test::FakeHttp;

// Checks the path of a season calendar from JSON text to the one in force. Most tests start from
// the built-in calendar turned into JSON, change one thing and feed the text to the parser, the
// store or a faked server reply. CalendarSource is then asked for its answer: initial() chooses
// between the stored and the built-in calendar, and refresh() sends a request whose reply may
// store a newer calendar and hand it to the callback. Nothing is handed over until the test calls
// reply(), so the order of refresh and reply matters.
Json builtinJson() { return toJson(builtinCalendar()); }

// The date also goes into the first season's name, so a test can tell this calendar from the
// built-in one even when both carry the same date.
std::string calendarText(const std::string& updated) {
  Json json = builtinJson();
  json["updated"] = updated;
  json["seasons"][0]["name"] = "Winter " + updated;
  return json.dump();
}

// edit is a plain function pointer, so the lambdas in the table cannot capture anything; each gets
// a fresh copy of the built-in JSON and cases do not affect each other.
struct ShapeCase {
  const char* what;
  void (*edit)(Json&);
  bool valid;
};

// Shape is all that counts here: a calendar without seasons is well formed, and it is
// CalendarSource that later declines to use it. Unknown fields are accepted, while a wrong
// version, id, name or base colour in one season refuses the whole calendar.
const ShapeCase kShapeCases[] = {
    {"built in", [](Json&) {}, true},
    {"upper-case hex", [](Json& j) { j["seasons"][0]["palette"]["base"] = "#5B8FD6"; }, true},
    {"no seasons at all", [](Json& j) { j["seasons"] = Json::array(); }, true},
    {"extra fields",
     [](Json& j) {
       j["seasons"][1]["whatever"] = {1, 2};
     },
     true},
    {"v 2", [](Json& j) { j["v"] = 2; }, false},
    {"v as text", [](Json& j) { j["v"] = "1"; }, false},
    {"one-character id", [](Json& j) { j["seasons"][2]["id"] = "w"; }, false},
    {"25-character id", [](Json& j) { j["seasons"][2]["id"] = std::string(25, 'a'); }, false},
    {"upper-case id", [](Json& j) { j["seasons"][2]["id"] = "Winter"; }, false},
    {"three-digit base", [](Json& j) { j["seasons"][0]["palette"]["base"] = "#abc"; }, false},
    {"base not hex", [](Json& j) { j["seasons"][0]["palette"]["base"] = "#abcdeg"; }, false},
    {"name missing", [](Json& j) { j["seasons"][3].erase("name"); }, false},
    {"name a number", [](Json& j) { j["seasons"][3]["name"] = 4; }, false},
    {"palette missing", [](Json& j) { j["seasons"][3].erase("palette"); }, false},
    {"season not a record", [](Json& j) { j["seasons"][3] = "winter"; }, false},
    {"seasons a record", [](Json& j) { j["seasons"] = Json::object(); }, false},
};

TEST(CalendarShape, Cases) {
  for (const auto& c : kShapeCases) {
    Json json = builtinJson();
    c.edit(json);
    EXPECT_EQ(calendarValid(json), c.valid) << c.what;
    // The check on parsed JSON and the parser working from text must agree on each case, or a
    // calendar could pass one and fail the other.
    EXPECT_EQ(parseCalendar(json.dump()).has_value(), c.valid) << c.what;
  }
  EXPECT_FALSE(calendarValid(Json::array()));
  EXPECT_FALSE(parseCalendar("not json"));
  // The brackets balance, so this is well-formed JSON, just nested 100 deep; the parser must
  // answer with nothing.
  EXPECT_FALSE(parseCalendar(std::string(100, '[') + std::string(100, ']')));
}

TEST(CalendarJson, RoundTripsTheBuiltInCalendar) {
  const auto parsed = parseCalendar(builtinJson().dump());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(toJson(*parsed), builtinJson());
  EXPECT_EQ(parsed->seasons.size(), 9u);
  EXPECT_EQ(parsed->seasons[6].dates.size(), 2u);
}

TEST(CalendarJson, MistypedOptionalFieldsReadAsEmpty) {
  Json json = builtinJson();
  json["seasons"][0]["from"] = 12;
  json["seasons"][0]["tagline"] = Json::array();
  // A window whose end is not text is dropped alone, and the good one after it moves up to index
  // 0. Compare the name, which is required: a number there refuses the calendar.
  json["seasons"][6]["dates"] =
      Json::array({Json::array({"2027-02-08", 3}), Json::array({"2028-01-28", "2028-02-25"})});
  const auto parsed = parseCalendar(json.dump());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->seasons[0].from, "");
  EXPECT_EQ(parsed->seasons[0].tagline, "");
  ASSERT_EQ(parsed->seasons[6].dates.size(), 1u);
  EXPECT_EQ(parsed->seasons[6].dates[0].first, "2028-01-28");
}

TEST(CalendarJson, RefusesOversizedCalendars) {
  Json json = builtinJson();
  // Each copy is a valid season by itself; together with the nine built in they make 109.
  for (int k = 0; k < 100; ++k) json["seasons"].push_back(json["seasons"][0]);
  EXPECT_FALSE(parseCalendar(json.dump()));
}

// The source's clock stands still at noon on 2027-01-03, so which seasons lie ahead does not
// depend on the day the tests run. kv and http come first because the source is built from them.
class CalendarChoice : public ::testing::Test {
 protected:
  platform::MemoryStore kv;
  FakeHttp http;
  CalendarSource source{kv, http, "https://game.test", [] { return test::noon("2027-01-03"); }};
};

TEST_F(CalendarChoice, CachedCalendarIsUsedWhenNotOlder) {
  EXPECT_EQ(source.initial().seasons[0].name, "Winter");  // nothing cached
  // This is the built-in calendar's own date, and on a tie the stored copy wins. One day older,
  // below, and it loses. initial() reads the store again on each call, so one source serves all
  // the cases.
  kv.values[kCalendarKey] = calendarText("2026-11-28");
  EXPECT_EQ(source.initial().seasons[0].name, "Winter 2026-11-28");
  kv.values[kCalendarKey] = calendarText("2026-11-27");
  EXPECT_EQ(source.initial().seasons[0].name, "Winter");
  kv.values[kCalendarKey] = "{\"v\":1,";
  EXPECT_EQ(source.initial().seasons[0].name, "Winter");
  // A store that fails still leaves the game with a calendar, the built-in one.
  kv.failing = true;
  EXPECT_EQ(source.initial().updated, "2026-11-28");
}

TEST_F(CalendarChoice, DownloadsBypassingCachesAndTakesOnlyNewer) {
  const SeasonCalendar inForce = source.initial();
  std::vector<SeasonCalendar> taken;
  auto take = [&](SeasonCalendar c) { taken.push_back(std::move(c)); };

  source.refresh(inForce, take);
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(http.requests[0].method, "GET");
  EXPECT_EQ(http.requests[0].url, "https://game.test/seasons.json");
  EXPECT_TRUE(http.requests[0].noCache);
  http.reply(200, calendarText("2026-11-28"));  // same date: not newer
  EXPECT_TRUE(taken.empty());
  EXPECT_FALSE(kv.values.count(kCalendarKey));

  // The first reply carries a valid and newer calendar, so its status 500 alone must refuse it.
  // The other two arrive with 200 and fail on their content: no JSON at all, then a version other
  // than 1.
  for (auto [status, body] : {std::pair{500, calendarText("2027-06-01")},
                              {200, std::string("<html>")},
                              {200, std::string("{\"v\":2,\"seasons\":[]}")}}) {
    source.refresh(inForce, take);
    http.reply(status, body);
  }
  EXPECT_TRUE(taken.empty());

  source.refresh(inForce, take);
  http.reply(200, calendarText("2027-06-01"));
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].updated, "2027-06-01");
  EXPECT_EQ(kv.values[kCalendarKey], calendarText("2027-06-01"));
  EXPECT_EQ(source.initial().updated, "2027-06-01");  // the next start uses the cached copy
}

// A calendar that would run no season from today on (none at all, or only windows gone by) never
// replaces a working one, however new it says it is; one stored by an older build is passed over.
TEST_F(CalendarChoice, CalendarWithoutSeasonsAheadNeverReplacesAWorkingOne) {
  kv.values[kCalendarKey] = calendarText("2027-01-01");
  const SeasonCalendar inForce = source.initial();
  ASSERT_EQ(inForce.updated, "2027-01-01");
  Json past = builtinJson();
  past["updated"] = "2099-01-01";
  past["seasons"] = Json::array({builtinJson()["seasons"][6]});  // Ramadan: dated windows only
  // This window closed almost a year before the source's clock, so the season has no day left to
  // run.
  past["seasons"][0]["dates"] = Json::array({Json::array({"2026-02-01", "2026-02-20"})});
  const std::string empty = R"({"v":1,"updated":"2099-01-01","seasons":[]})";
  bool taken = false;
  for (const std::string& body : {empty, past.dump()}) {
    source.refresh(inForce, [&](SeasonCalendar) { taken = true; });
    http.reply(200, body);
    EXPECT_FALSE(taken) << body;
    EXPECT_EQ(kv.values[kCalendarKey], calendarText("2027-01-01"));
    // Placed straight into the store, the calendar gets past the checks made on a download, so
    // initial() has to judge it again; its date of 2099 would otherwise beat the built-in one.
    kv.values[kCalendarKey] = body;
    EXPECT_EQ(source.initial().updated, "2026-11-28") << "the built-in calendar instead of " << body;
    // The next body must again meet a working calendar in the store.
    kv.values[kCalendarKey] = calendarText("2027-01-01");
  }
  // A dated window still ahead is a season to come.
  past["seasons"][0]["dates"].push_back(Json::array({"2027-11-01", "2027-11-05"}));
  source.refresh(inForce, [&](SeasonCalendar) { taken = true; });
  http.reply(200, past.dump());
  EXPECT_TRUE(taken);
}

// The calendar is newer and valid, so the failed write is the one reason to refuse it. The source
// therefore has to store first and call back after.
TEST_F(CalendarChoice, UnstoredCalendarIsNotUsed) {
  kv.readOnly = true;
  bool taken = false;
  source.refresh(source.initial(), [&](SeasonCalendar) { taken = true; });
  http.reply(200, calendarText("2027-06-01"));
  EXPECT_FALSE(taken);
}

TEST_F(CalendarChoice, AnswerAfterTheSourceIsGoneIsIgnored) {
  bool taken = false;
  {
    // The inner block destroys the source while its request is still open, whereas http, kv and
    // taken live on. The late reply must reach neither the callback nor the store, so the pending
    // request may not rely on the source still existing.
    CalendarSource shortLived(kv, http, "https://game.test", [] { return test::noon("2027-01-03"); });
    shortLived.refresh(shortLived.initial(), [&](SeasonCalendar) { taken = true; });
  }
  http.reply(200, calendarText("2027-06-01"));
  EXPECT_FALSE(taken);
  EXPECT_FALSE(kv.values.count(kCalendarKey));
}

}  // namespace
}  // namespace meta
