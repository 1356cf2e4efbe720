// The server on PostgreSQL when the database goes away and comes back: 503 meanwhile, nothing
// half-written, and the server back to serving by itself.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "game_server_fixture.h"
#include "postgres_process.h"
#include "server/account_progress.h"

namespace {

using server::Json;
using testsupport::GameServerProcess;

// Player and device are fixed, so seq alone decides whether a request is new or a repeat.
std::string body(int delta, int seq) {
  return Json{{"game", "skidlark"},
              {"delta", delta},
              {"seq", seq},
              {"player", "lk_00000000000000000a01"},
              {"device", "abcdef012345"}}
      .dump();
}

TEST(StoreOutage, PostgresStoppedIs503AndTheServerRecoversByItself) {
  testsupport::PostgresProcess pg;
  // Only a missing PostgreSQL skips the test. One that is there but doesn't start fails it on the
  // next line.
  if (pg.missing()) GTEST_SKIP() << pg.failure();
  ASSERT_TRUE(pg.running()) << pg.failure();
  testsupport::GameServerSetup setup;
  setup.store = pg.uri();
  GameServerProcess server(setup);
  ASSERT_TRUE(server.running()) << server.failure();
  httplib::Client c(server.baseUrl());
  c.set_ca_cert_path(GameServerProcess::testCaFile().string());
  c.enable_server_certificate_verification(true);
  c.set_read_timeout(10);
  // Puts 40 gems in the account and proves that the server reached the database before the outage.
  ASSERT_EQ(c.Post("/api/sync", body(40, 1), "application/json")->status, 200);

  ASSERT_TRUE(pg.stop());
  // Every attempt sends the same seq 2, as a game retrying would.
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto res = c.Post("/api/sync", body(7, 2), "application/json");
    ASSERT_TRUE(res) << "an answer, not a dropped connection";
    EXPECT_EQ(res->status, 503);
    EXPECT_EQ(res->get_header_value("Retry-After"), "2");
    EXPECT_EQ(c.Post("/api/hello", R"({"g":"skidlark","p":"windows","n":0})", "text/plain")->status, 503);
  }

  ASSERT_TRUE(pg.start()) << pg.failure();
  int status = 0;
  std::string answer;
  // Up to 20 tries with 100 ms pauses, as the server may need a moment to reconnect. No answer
  // counts as status 0 and is tried again.
  for (int attempt = 0; attempt < 20 && status != 200; ++attempt) {
    auto res = c.Post("/api/sync", body(7, 2), "application/json");
    status = res ? res->status : 0;
    answer = res ? res->body : "";
    if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(status, 200) << "the server reconnects by itself";
  // 40 + 7 = 47. Had a refused attempt left its seq behind without the gems, this retry would pass
  // for a repeat and the answer would be 40.
  EXPECT_EQ(Json::parse(answer)["gems"], 47) << "the request refused during the outage is applied once, on retry";
}

}  // namespace
