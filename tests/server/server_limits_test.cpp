// The server against clients that do not play fair: every read bounded in bytes and time, no
// content encoding, slow and silent connections that cannot starve the others, exact routes,
// answers in order on one connection, modern TLS only, private files, a log that keeps ids out.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "game_server_fixture.h"
#include "raw_connection.h"
#include "server/account_progress.h"
#include "server/sqlite_server_store.h"
#include "trusting_client.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using server::Json;
using testsupport::answerStatuses;
using testsupport::GameServerProcess;
using testsupport::RawConnection;

constexpr const char* kCalendar = R"({"v":1,"updated":"2027-01-01","seasons":[]})";

std::string syncBody(const std::string& player, int delta, int seq, const char* device = "abcdef012345") {
  return Json{{"game", "skidlark"}, {"delta", delta},   {"seq", seq},      {"inv", {"winter-kart"}},
              {"join", false},      {"player", player}, {"device", device}}
      .dump();
}

std::string post(const std::string& path, const std::string& body, const std::string& extraHeaders = "") {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + extraHeaders +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class ServerLimits : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = fs::temp_directory_path() / ("skidlark-limits-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / "seasons.json") << kCalendar;
    testsupport::GameServerSetup setup;
    setup.calendarFile = folder_ / "seasons.json";
    setup.logFile = folder_ / "server.log";
    setup.extraArgs = {"--request-time", "1500", "--address-rate", "0", "--player-rate", "0"};
    server_ = std::make_unique<GameServerProcess>(setup);
  }
  static void TearDownTestSuite() {
    server_.reset();
    fs::remove_all(folder_);
  }
  void SetUp() override { ASSERT_TRUE(server_->running()) << server_->failure(); }

  static httplib::Client client() { return testsupport::trustingClient(server_->baseUrl(), 5); }
  // One exchange on a fresh connection: the status of the first answer, or 0 when none came.
  static int statusOf(const std::string& request) {
    RawConnection c(server_->port());
    if (!c.ready()) return 0;
    c.send(request);  // the server may refuse before the whole request is sent
    const auto statuses = answerStatuses(c.readAnswers(1, 5s));
    return statuses.empty() ? 0 : statuses.front();
  }
  static int gemsOf(const std::string& player) {
    // A device of its own, each look a new request, so the look itself changes nothing.
    static int seq = 0;
    auto res = client().Post("/api/sync", syncBody(player, 0, ++seq, "onlylooking0"), "application/json");
    return res && res->status == 200 ? Json::parse(res->body)["gems"].get<int>() : -1;
  }

  static inline fs::path folder_;
  static inline std::unique_ptr<GameServerProcess> server_;
};

TEST_F(ServerLimits, BodiesAndHeadersAreBoundedAndNeverExpanded) {
  const std::string player = "lk_0000000000000000e001";
  const std::string body = syncBody(player, 50, 1);
  std::string flood;
  for (int i = 0; i < 20'000; ++i) flood += "X-" + std::to_string(i) + ": 1\r\n";
  std::string chunked = "POST /api/sync HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 300; ++i) chunked += "400\r\n" + std::string(1024, ' ') + "\r\n";
  chunked += "0\r\n\r\n";
  struct Case {
    const char* name;
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"gzip body", post("/api/sync", body, "Content-Encoding: gzip\r\n"), 415},
      {"brotli body", post("/api/sync", body, "Content-Encoding: br\r\n"), 415},
      {"gzip transfer coding", "POST /api/sync HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
      {"length and chunks at once", post("/api/sync", body, "Transfer-Encoding: chunked\r\n"), 400},
      {"twenty thousand headers", "GET /seasons.json HTTP/1.1\r\nHost: x\r\n" + flood + "\r\n", 431},
      {"one long header", "GET /seasons.json HTTP/1.1\r\nX-Long: " + std::string(40'000, 'a') + "\r\n\r\n", 431},
      {"chunked body over the cap", chunked, 413},
      {"declared length over the cap", "POST /api/sync HTTP/1.1\r\nContent-Length: 900000000\r\n\r\n", 413},
      {"two different lengths", "POST /api/sync HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\n12345", 400},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400},
  };
  for (const Case& c : cases) EXPECT_EQ(statusOf(c.request), c.status) << c.name;
  EXPECT_EQ(gemsOf(player), 0) << "no refused body reached the account";
  EXPECT_EQ(statusOf(post("/api/sync", body, "Content-Encoding: identity\r\n")), 200);
  EXPECT_EQ(gemsOf(player), 50);
}

TEST_F(ServerLimits, PipelinedRequestsAreAllAnsweredInOrder) {
  const std::string player = "lk_0000000000000000p002";
  RawConnection c(server_->port());
  ASSERT_TRUE(c.ready());
  ASSERT_TRUE(c.send(post("/api/sync", syncBody(player, 10, 1)) + post("/api/sync", syncBody(player, 10, 2)) +
                     "GET /seasons.json HTTP/1.1\r\nHost: x\r\n\r\n"));
  const std::string answers = c.readAnswers(3, 5s);
  EXPECT_EQ(answerStatuses(answers), (std::vector<int>{200, 200, 200}));
  EXPECT_NE(answers.find("\"gems\":20"), std::string::npos) << answers;
  EXPECT_EQ(gemsOf(player), 20);
}

TEST_F(ServerLimits, RoutesMatchExactlyAndRangesAreIgnored) {
  auto c = client();
  for (const char* path : {"/seasonsXjson", "/seasons.json/", "/api/syncs", "/skidlark/a/b", "/updates/skidlark/"}) {
    auto res = c.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
  EXPECT_EQ(c.Get("/api/sync")->status, 405);
  EXPECT_EQ(c.Post("/seasons.json", "", "text/plain")->status, 405);
  // A range past the end, and hundreds of them, get the whole small file once.
  std::string many = "bytes=0-0";
  for (int i = 1; i < 800; ++i) many += "," + std::to_string(i) + "-" + std::to_string(i);
  for (const std::string& range : {std::string("bytes=5000-"), many}) {
    auto res = c.Get("/seasons.json", {{"Range", range}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, kCalendar);
  }
}

TEST_F(ServerLimits, SlowAndSilentClientsAreDroppedWithoutHoldingUpOthers) {
  // Three kinds of slow client, ten of each: silent before the TLS greeting, dribbling headers,
  // and dribbling a body; all at once, more than the server has threads.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 10; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server_->port(), testsupport::RawOptions{.tls = false}));
    slow.push_back(std::make_unique<RawConnection>(server_->port()));
    slow.back()->send("GET /seasons.json HTTP/1.1\r\nX-Slow: ");
    slow.push_back(std::make_unique<RawConnection>(server_->port()));
    slow.back()->send("POST /api/sync HTTP/1.1\r\nContent-Length: 1000\r\n\r\n{");
  }
  for (const auto& s : slow) ASSERT_TRUE(s->ready());
  // Others are served meanwhile.
  int served = 0;
  std::thread others([&] {
    for (int i = 0; i < 5; ++i) {
      auto res = client().Get("/seasons.json");
      served += res && res->status == 200 ? 1 : 0;
    }
  });
  // A byte every 100 ms keeps each dribbling one from ever being silent for long; still, the
  // whole request has a time limit (1.5 s here), so all are dropped.
  std::vector<bool> closed(slow.size(), false);
  for (int tick = 0; tick < 60 && std::count(closed.begin(), closed.end(), false) > 0; ++tick) {
    for (std::size_t i = 0; i < slow.size(); ++i) {
      if (closed[i]) continue;
      if (i % 3 != 0) slow[i]->send("a");
      closed[i] = slow[i]->closedWithin(0ms);
    }
    std::this_thread::sleep_for(100ms);
  }
  others.join();
  EXPECT_EQ(served, 5);
  for (std::size_t i = 0; i < slow.size(); ++i) EXPECT_TRUE(closed[i]) << "slow connection " << i << " still open";
}

TEST_F(ServerLimits, OnlyModernTlsSuitesAreOffered) {
  const char* weak = "ECDHE-RSA-AES128-SHA:ECDHE-ECDSA-AES128-SHA:AES128-SHA:AES256-SHA256:DES-CBC3-SHA";
  const char* strong = "ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES128-GCM-SHA256";
  EXPECT_FALSE(RawConnection(server_->port(), {.ciphers = weak}).ready());
  EXPECT_TRUE(RawConnection(server_->port(), {.ciphers = strong}).ready());
}

TEST_F(ServerLimits, StoreIsPrivateAndTheLogKeepsIdsAndBodiesOut) {
  const std::string player = "lk_0000000000000000s003";
  ASSERT_EQ(statusOf(post("/api/sync", syncBody(player, 3, 1))), 200);
  ASSERT_EQ(statusOf("GET /seasonsXjson HTTP/1.1\r\n\r\n"), 404);
  EXPECT_EQ(fs::status(server_->dataFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(server_->dataFolder() / server::SqliteServerStore::kFileName).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // A request's line is written once its answer has gone out, so it may follow the answer here by
  // a moment: read the log until both lines are in, for a few seconds at most.
  std::string log;
  const auto until = std::chrono::steady_clock::now() + 5s;
  do {
    std::ifstream in(folder_ / "server.log");
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (log.find("POST /api/sync 200") != std::string::npos && log.find("GET /seasonsXjson 404") != std::string::npos)
      break;
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < until);
  EXPECT_NE(log.find("POST /api/sync 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /seasonsXjson 404"), std::string::npos) << "every request is logged";
  EXPECT_EQ(log.find(player), std::string::npos) << "a full player id in the log";
  EXPECT_EQ(log.find("winter-kart"), std::string::npos) << "a body in the log";
}

// Servers of their own, with small limits.
testsupport::GameServerSetup limited(std::vector<std::string> args) {
  testsupport::GameServerSetup setup;
  setup.logFile = "/dev/null";
  setup.extraArgs = std::move(args);
  return setup;
}

TEST(ServerAbuse, RatesPerAddressAndPerPlayerAreLimitedWith429) {
  GameServerProcess server(limited({"--address-rate", "1", "--address-burst", "5", "--player-rate", "0"}));
  ASSERT_TRUE(server.running()) << server.failure();
  RawConnection c(server.port());
  ASSERT_TRUE(c.ready());
  std::string burst;
  for (int i = 0; i < 8; ++i) burst += "GET /skidlark/ HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_TRUE(c.send(burst));
  const std::string answers = c.readAnswers(8, 5s);
  EXPECT_EQ(answerStatuses(answers), (std::vector<int>{200, 200, 200, 200, 200, 429, 429, 429}));
  EXPECT_NE(answers.find("Retry-After: 1"), std::string::npos);

  GameServerProcess players(limited({"--address-rate", "0", "--player-rate", "1", "--player-burst", "2"}));
  ASSERT_TRUE(players.running()) << players.failure();
  RawConnection p(players.port());
  ASSERT_TRUE(p.ready());
  std::string syncs;
  for (int seq = 1; seq <= 4; ++seq) syncs += post("/api/sync", syncBody("lk_0000000000000000r004", 1, seq));
  syncs += post("/api/sync", syncBody("lk_0000000000000000r005", 1, 1));
  ASSERT_TRUE(p.send(syncs));
  EXPECT_EQ(answerStatuses(p.readAnswers(5, 5s)), (std::vector<int>{200, 200, 429, 429, 200}));
}

TEST(ServerAbuse, ConnectionsPerAddressAreCappedAndStopIsPromptWithAllOfThemOpen) {
  GameServerProcess server(limited({"--connections-per-address", "3", "--request-time", "60000"}));
  ASSERT_TRUE(server.running()) << server.failure();
  std::vector<std::unique_ptr<RawConnection>> open;
  for (int i = 0; i < 3; ++i) {
    open.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(open.back()->ready()) << i;
  }
  EXPECT_FALSE(RawConnection(server.port()).ready()) << "a fourth connection from the same address";
  open.pop_back();
  bool again = false;
  for (int attempt = 0; attempt < 50 && !again; ++attempt) {
    again = RawConnection(server.port()).ready();
    if (!again) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(again) << "a closed connection frees its place";
  // Two connections sit in the middle of a request that may take a minute; SIGTERM still ends
  // the server cleanly within the fixture's few seconds.
  open[0]->send("POST /api/sync HTTP/1.1\r\nContent-Length: 100\r\n\r\n{");
  EXPECT_TRUE(server.stop());
}

}  // namespace
