// The game's own HTTPS client against the game server, as the meta layer and the updater use
// them: a keepalive sync, the usage ping as text/plain, and cache-bypassing downloads.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "game_server_fixture.h"
#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/net/curl_http_client.h"
#include "server/account_progress.h"

namespace {

namespace fs = std::filesystem;
using platform::HttpRequest;
using platform::HttpResponse;

// Plays one scenario through the curl-based client against a freshly spawned server. fetch() turns
// the callback interface into a blocking call: send() starts the request, then the loop runs
// queue_ until the callback has stored an answer or time is up. The scenario needs its order: the
// calendar file has to exist before the server starts, and the offline check comes last because it
// stops the server.
class GameClientAgainstServer : public testing::Test {
 protected:
  GameClientAgainstServer() : queue_(clock_), client_(queue_, options()) {}

  static platform::CurlHttpClientOptions options() {
    platform::CurlHttpClientOptions o;
    o.extraCaFile = testsupport::GameServerProcess::testCaFile().string();
    o.userAgent = "skidlark/test";
    return o;
  }

  // Takes the request by value, so the caller's copy survives the move into send() and the same
  // sync can be sent again after the server is stopped.
  HttpResponse fetch(HttpRequest request) {
    std::optional<HttpResponse> answer;
    client_.send(std::move(request), [&](HttpResponse r) { answer = std::move(r); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
      // Nothing else in the test drives queue_, so a loop that only slept would not run its tasks.
      queue_.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After 20 seconds without an answer the caller gets a default HttpResponse, so a hang becomes
    // a failed expectation.
    return answer.value_or(HttpResponse{});
  }

  // Declaration order matters: queue_ is built from clock_ and client_ from queue_, and
  // destruction runs the other way round.
  platform::SystemClock clock_;
  platform::TaskQueue queue_;
  platform::CurlHttpClient client_;
};

TEST_F(GameClientAgainstServer, SyncPingAndCalendarOverTheGamesClient) {
  const fs::path dir = fs::temp_directory_path() / ("skidlark-client-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // server is started.
  std::ofstream(dir / "seasons.json") << R"({"v":1,"updated":"2027-02-01"})";
  testsupport::GameServerSetup setup;
  setup.calendarFile = dir / "seasons.json";
  testsupport::GameServerProcess server(setup);
  ASSERT_TRUE(server.running()) << server.failure();

  HttpRequest sync;
  sync.method = "POST";
  sync.url = server.baseUrl() + "/api/sync";
  sync.headers = {{"Content-Type", "application/json"}};
  sync.keepalive = true;
  sync.body = R"({"game":"skidlark","delta":95,"seq":1,"inv":[],"seasons":{},)"
              R"("daily":{"last":"","step":0,"total":0},"join":false,)"
              R"("player":"lk_0123456789abcdefghjk","device":"abcdef012345"})";
  HttpResponse answer = fetch(sync);
  ASSERT_TRUE(answer.ok()) << answer.status << " " << answer.error;
  EXPECT_EQ(server::Json::parse(answer.body)["gems"], 95);

  HttpRequest hello;
  hello.method = "POST";
  hello.url = server.baseUrl() + "/api/hello";
  hello.headers = {{"Content-Type", "text/plain"}};
  hello.keepalive = true;
  hello.body = R"({"g":"skidlark","p":"windows","n":1})";
  answer = fetch(hello);
  EXPECT_EQ(answer.status, 204) << answer.error;

  HttpRequest calendar;
  calendar.url = server.baseUrl() + "/seasons.json";
  calendar.noCache = true;
  answer = fetch(calendar);
  EXPECT_TRUE(answer.ok()) << answer.error;
  EXPECT_EQ(server::Json::parse(answer.body)["updated"], "2027-02-01");

  // The server gone: status 0 and an error, which the game reads as offline.
  server.stop();
  answer = fetch(sync);
  EXPECT_EQ(answer.status, 0);
  EXPECT_FALSE(answer.error.empty());
  fs::remove_all(dir);
}

}  // namespace
