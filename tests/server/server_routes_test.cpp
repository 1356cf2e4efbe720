// The server as the game meets it: the real executable over HTTPS on a loopback port.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "game_server_fixture.h"
#include "server/account_progress.h"
#include "server/store_factory.h"
#include "trusting_client.h"

namespace {

namespace fs = std::filesystem;
using server::Json;
using testsupport::GameServerProcess;

// Used by the first sync test and by the restart test. The two don't disturb each other, because
// the restart test runs its own server on its own data folder.
constexpr const char* kPlayer = "lk_0123456789abcdefghjk";

// Replaces a file that exists. The folder is made first because ofstream doesn't create one, and
// binary mode keeps the size on disk equal to text.size(). The temporary stream closes at the end
// of its statement, so the content is written out before the function returns.
void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// One server process serves the whole suite, so accounts, hello counts and files carry over from
// test to test. A test that syncs therefore needs a player id of its own, and one that changes a
// served file has to put it back.
class ServerRoutes : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test programs running at the same time out of each other's folders.
    files_ = fs::temp_directory_path() / ("skidlark-routes-" + std::to_string(getpid()));
    writeFile(files_ / "seasons.json", R"({"v":1,"updated":"2027-01-01","seasons":[]})");
    writeFile(files_ / "updates" / "windows.json", R"({"version":"0.1.2"})");
    writeFile(files_ / "updates" / "skidlark-0.1.2-setup.exe", std::string(300'000, 'M'));
    // Lies right beside the updates folder, so "../secret.txt" seen from there names a file that
    // exists. Without it, the 404s of the folder test would prove nothing.
    writeFile(files_ / "secret.txt", "not for the web");
    testsupport::GameServerSetup setup;
    setup.calendarFile = files_ / "seasons.json";
    setup.updatesFolder = files_ / "updates";
    // Started last, once the files it is pointed at exist.
    server_ = std::make_unique<GameServerProcess>(setup);
  }
  static void TearDownTestSuite() {
    // The process object goes before the folder, so the files aren't deleted under it.
    server_.reset();
    fs::remove_all(files_);
  }

  // A failed assertion here skips the test body, so a server that died during an earlier test is
  // reported with its own failure text.
  void SetUp() override { ASSERT_TRUE(server_->running()) << server_->failure(); }

  static httplib::Client client() { return testsupport::trustingClient(server_->baseUrl()); }

  static Json syncBody(const std::string& player, std::int64_t delta, std::int64_t seq, bool join = false) {
    return {{"game", "skidlark"},
            {"delta", delta},
            {"seq", seq},
            {"inv", Json::array()},
            {"seasons", Json::object()},
            {"daily", {{"last", ""}, {"step", 0}, {"total", 0}}},
            {"join", join},
            {"player", player},
            {"device", "abcdef012345"}};
  }

  // Each call uses a fresh client. The result is empty when no HTTP answer came, so tests check it
  // before they read status or body.
  static httplib::Result post(const std::string& path, const std::string& body, const char* type = "application/json") {
    return client().Post(path, body, type);
  }

  // Static because gtest builds a new fixture object for each test, while the folder and the
  // server must last for the suite.
  static inline fs::path files_;
  static inline std::unique_ptr<GameServerProcess> server_;
};

TEST_F(ServerRoutes, SyncCreatesTheAccountAndARepeatedRequestChangesNothing) {
  Json body = syncBody(kPlayer, 95, 1);
  body["inv"] = {"winter-kart"};
  body["seasons"] = {{"winter-2026", {{"pts", 12}, {"free", {0}}, {"prem", Json::array()}}}};
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto res = post("/api/sync", body.dump());
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const Json answer = Json::parse(res->body);
    EXPECT_EQ(answer["gems"], 95) << "attempt " << attempt;
    EXPECT_EQ(answer["inv"], Json::array({"winter-kart"}));
    EXPECT_EQ(answer["seasons"]["winter-2026"]["pts"], 12);
  }
  // A second device of the same player merges into the same account.
  Json other = syncBody(kPlayer, 5, 1);
  // Sequences are counted per device, so seq 1 is new again here and its 5 gems are added: 95 + 5
  // = 100.
  other["device"] = "zzzzzz999999";
  other["inv"] = {"candy-trail", "winter-kart"};
  auto res = post("/api/sync", other.dump());
  ASSERT_TRUE(res);
  const Json answer = Json::parse(res->body);
  EXPECT_EQ(answer["gems"], 100);
  // The account's own items keep their place and only unknown ones are appended: candy-trail comes
  // second although the request lists it first.
  EXPECT_EQ(answer["inv"], Json::array({"winter-kart", "candy-trail"}));
}

TEST_F(ServerRoutes, JoinOfAnUnknownPlayerIs404AndCreatesNothing) {
  const std::string stranger = "lk_zzzzzzzzzzzzzzzzzzzz";
  auto res = post("/api/sync", syncBody(stranger, 30, 1, true).dump());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  res = post("/api/sync", syncBody(stranger, 30, 1, true).dump());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);  // still unknown: the first join left nothing behind
  // Once the player exists (a plain sync), a join from another device is answered.
  ASSERT_EQ(post("/api/sync", syncBody(stranger, 30, 1).dump())->status, 200);
  Json join = syncBody(stranger, 7, 1, true);
  join["device"] = "joiner000001";
  res = post("/api/sync", join.dump());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // 30 from the plain sync plus 7 from the join. The 30 of the two refused joins was never added.
  EXPECT_EQ(Json::parse(res->body)["gems"], 37);
}

TEST_F(ServerRoutes, APlainSyncFromBeforeTheDevicesLatestJoinIsARepeatHoweverLateItComes) {
  const std::string player = "lk_eeeeeeeeeeeeeeeeeeee";
  // Yields -999'999 for a missing answer or a status other than 200, a balance no check here
  // expects, so a failed request shows up as a plain mismatch.
  const auto gems = [&](const Json& body) {
    auto res = post("/api/sync", body.dump());
    return res && res->status == 200 ? Json::parse(res->body)["gems"].get<std::int64_t>() : -999'999;
  };
  // Keeps the bodies as first sent, without a "jn" token, to send them again later as late copies.
  std::vector<Json> before;
  for (int seq = 1; seq <= 3; ++seq) {
    before.push_back(syncBody(player, 10, seq));
    ASSERT_EQ(gems(before.back()), 10 * seq);
  }
  // The device adopts this key again: its sequence starts at 1 under the join's token.
  Json join = syncBody(player, 5, 1, true);
  join["jn"] = "rejoin00000001";
  ASSERT_EQ(gems(join), 35);
  Json next = syncBody(player, 1, 2);
  next["jn"] = "rejoin00000001";
  // By seq alone this copy would pass, as 2 follows the join's 1, and would add 10 again. It lacks
  // the join's token, so the balance stays at 35.
  EXPECT_EQ(gems(before[1]), 35) << "the old seq 2, which the new sequence reaches next";
  EXPECT_EQ(gems(next), 36);
  EXPECT_EQ(gems(before[2]), 36) << "the old seq 3, after the new sequence's seq 2";
  EXPECT_EQ(gems(next), 36) << "a retry of the new seq 2";
  EXPECT_EQ(gems(join), 36) << "a late copy of the join";
}

TEST_F(ServerRoutes, BadBodiesAreRefusedAndTheServerKeepsServing) {
  const std::string player = "lk_bbbbbbbbbbbbbbbbbbbb";
  const std::string valid = syncBody(player, 1, 1).dump();
  std::string deep(500, '[');
  std::string megabyte = valid;
  // Inserted right after the opening brace, so the body stays well-formed JSON and only its size
  // is wrong.
  megabyte.insert(1, "\"pad\":\"" + std::string(1 << 20, 'x') + "\",");
  Json hugeList = syncBody(player, 1, 1);
  // About 80 kB as text, far below the megabyte case, so the length of the list is what gets
  // refused, with 400 and not 413.
  hugeList["inv"] = std::vector<std::string>(20'000, "a");
  Json hugeNumber = syncBody(player, 1, 1);
  hugeNumber["delta"] = 1e300;
  Json badId = syncBody("lk_../../etc/passwd0000", 1, 1);
  struct Case {
    const char* name;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"not json", "{\"game\":", 400},      {"empty", "", 400},
      {"wrong type", R"({"game":7})", 400}, {"deep nesting", deep, 400},
      {"huge list", hugeList.dump(), 400},  {"huge number", hugeNumber.dump(), 400},
      {"bad player id", badId.dump(), 400}, {"megabyte body", megabyte, 413},
  };
  for (const Case& c : cases) {
    auto res = post("/api/sync", c.body);
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name;
  }
  // The same player and seq as in the spoiled bodies, now in a valid one, sent after all refusals
  // to show that the server still answers.
  auto res = post("/api/sync", valid);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(ServerRoutes, HelloIsCountedPerDayGameAndFirstStart) {
  const std::string ping = R"({"g":"skidlark","p":"windows","n":1})";
  for (int i = 0; i < 2; ++i) {
    auto res = post("/api/hello", ping, "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 204);
    EXPECT_TRUE(res->body.empty());
  }
  ASSERT_EQ(post("/api/hello", R"({"g":"skidlark","p":"windows","n":0})", "text/plain")->status, 204);
  for (const char* bad : {R"({"g":"skidlark","p":"windows","n":2})", R"({"g":"skidlark","n":1})", "hello",
                          R"({"g":"a/b","p":"windows","n":1})"}) {
    EXPECT_EQ(post("/api/hello", bad, "text/plain")->status, 400) << bad;
  }
  char day[16];
  const std::time_t now = std::time(nullptr);
  // The store's day key is the UTC date, hence gmtime and not localtime.
  std::strftime(day, sizeof day, "%Y-%m-%d", std::gmtime(&now));
  server::ServerOptions options;
  options.store = server_->store();
  // Opens the running server's store directly, to read the counts from there.
  const auto store = server::openStore(options);
  // These are exact totals for the day: two pings with n 1, one with n 0. Another test of this
  // suite sending the same ping would break them.
  EXPECT_EQ(store->helloCount(day, {"skidlark", "windows", true}), 2);
  EXPECT_EQ(store->helloCount(day, {"skidlark", "windows", false}), 1);
}

TEST_F(ServerRoutes, ACalendarReplacedOrRemovedIsServedSoAfter) {
  const fs::path file = files_ / "seasons.json";
  const std::string original = R"({"v":1,"updated":"2027-01-01","seasons":[]})";
  // The same size as the original, so only the file's time tells them apart.
  const std::string replaced = R"({"v":1,"updated":"2027-02-02","seasons":[]})";
  auto c = client();
  // The status and body the calendar is served with once they settle (within a few seconds).
  const auto servedSoon = [&](int status, const std::string& body) {
    // Up to 60 tries with 50 ms pauses, so about 3 seconds before giving up.
    for (int i = 0; i < 60; ++i) {
      auto res = c.Get("/seasons.json");
      // The body is compared only for 200, so a caller waiting for 404 can pass an empty one.
      if (res && res->status == status && (status != 200 || res->body == body)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  // The original must have been served once before it is replaced, or the test wouldn't show a
  // change being noticed.
  ASSERT_TRUE(servedSoon(200, original));
  writeFile(file, replaced);
  EXPECT_TRUE(servedSoon(200, replaced));
  fs::remove(file);
  EXPECT_TRUE(servedSoon(404, ""));
  // Restored for the other tests too: the next one expects the "2027-01-01" calendar from this
  // same server.
  writeFile(file, original);
  EXPECT_TRUE(servedSoon(200, original));
}

TEST_F(ServerRoutes, CalendarUpdatesAndPageAreServed) {
  auto c = client();
  auto res = c.Get("/seasons.json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(Json::parse(res->body)["updated"], "2027-01-01");

  res = c.Get("/updates/skidlark/windows.json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(res->body, R"({"version":"0.1.2"})");

  res = c.Get("/updates/skidlark/skidlark-0.1.2-setup.exe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/octet-stream");
  EXPECT_EQ(res->get_header_value("Content-Length"), "300000");
  EXPECT_EQ(res->body.size(), 300'000u);

  res = c.Get("/skidlark/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(res->body.find("skidlark"), std::string::npos);
  // The redirect itself is checked, which needs a client that doesn't follow it.
  EXPECT_EQ(c.Get("/skidlark")->status, 301);
}

TEST_F(ServerRoutes, NothingOutsideTheGivenFoldersIsServed) {
  auto c = client();
  for (const char* path :
       {"/updates/skidlark/../secret.txt", "/updates/skidlark/..%2fsecret.txt", "/updates/skidlark/%2e%2e%2fsecret.txt",
        "/updates/skidlark/.hidden", "/updates/skidlark/missing.exe", "/updates/other/windows.json",
        "/skidlark/..%2f..%2fsecret.txt"}) {
    auto res = c.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
    // Checked apart from the status, so the file's text inside a 404 answer fails as well.
    EXPECT_EQ(res->body.find("not for the web"), std::string::npos) << path;
  }
}

TEST(ServerProgram, HelpListsTheOptionsAndExitsZero) {
  const std::string command = GameServerProcess::serverExecutable().string() + " --help";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[512];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  // pclose gives a wait status, not an exit code: WEXITSTATUS only means something once WIFEXITED
  // holds.
  const int status = pclose(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const char* option :
       {"--address", "--port", "--cert", "--key", "--data", "--calendar", "--updates", "--pages"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

TEST(ServerProgram, ServesAGivenPageFolderAndSurvivesARestart) {
  const fs::path dir = fs::temp_directory_path() / ("skidlark-pages-" + std::to_string(getpid()));
  writeFile(dir / "pages" / "index.html", "<h1>our page</h1>");
  testsupport::GameServerSetup setup;
  // Set once outside the loop, so both runs open the same data.
  setup.dataFolder = dir / "data";
  setup.pageFolder = dir / "pages";
  const Json body = {{"game", "skidlark"}, {"delta", 40}, {"seq", 1}, {"player", kPlayer}, {"device", "abcdef012345"}};
  for (int run = 0; run < 2; ++run) {
    GameServerProcess server(setup);
    ASSERT_TRUE(server.running()) << server.failure();
    httplib::Client c(server.baseUrl());
    c.set_ca_cert_path(GameServerProcess::testCaFile().string());
    c.enable_server_certificate_verification(true);
    auto res = c.Get("/skidlark/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "<h1>our page</h1>");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The account outlives the process: the same request after a restart is still a repeat.
    res = c.Post("/api/sync", body.dump(), "application/json");
    ASSERT_TRUE(res);
    // Run 0 adds the 40. Run 1 finds seq 1 already recorded for the device and answers 40 again,
    // where a lost sequence would give 80.
    EXPECT_EQ(Json::parse(res->body)["gems"], 40) << "run " << run;
    EXPECT_TRUE(server.stop()) << "the server should end cleanly on SIGTERM";
  }
  fs::remove_all(dir);
}

}  // namespace
