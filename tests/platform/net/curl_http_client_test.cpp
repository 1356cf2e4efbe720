// The HTTPS client against real TLS servers on loopback: answers, failures and shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "https_test_server.h"
#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/net/curl_api.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/redirect_rule.h"
#include "platform/net/secure_random.h"

namespace {

using platform::HttpRequest;
using platform::HttpResponse;

const std::string kCerts = SKIDLARK_TEST_CERT_DIR;

class CurlHttpClientTest : public testing::Test {
 protected:
  // Members are built in declaration order: server, clock, queue, client. The queue needs the
  // clock and the client needs the queue. Destruction runs the other way, so the client goes while
  // its queue and the server still exist.
  CurlHttpClientTest() : queue_(clock_), client_(queue_, options()) {}

  // Static because the constructor calls it while members are still being initialised. The extra
  // CA file lets the client accept the test server's certificate.
  static platform::CurlHttpClientOptions options(double shutdownWaitMs = 3000) {
    platform::CurlHttpClientOptions o;
    o.extraCaFile = kCerts + "/ca.pem";
    o.userAgent = "test";
    o.shutdownWaitMs = shutdownWaitMs;
    return o;
  }

  HttpRequest get(const std::string& path) {
    HttpRequest r;
    r.url = server_.url(path);
    r.connectTimeoutMs = 5000;
    r.totalTimeoutMs = 10'000;
    return r;
  }

  // Sends and runs the queue until the answer arrives (bounded).
  HttpResponse fetch(HttpRequest request) {
    std::optional<HttpResponse> answer;
    client_.send(std::move(request), [&](HttpResponse r) { answer = std::move(r); });
    EXPECT_FALSE(answer) << "answers come through the queue, never inside send";
    pumpUntil([&] { return answer.has_value(); });
    if (answer) return *answer;
    // A timeout becomes an ordinary response with an error text, so the calling test fails on its
    // own expectations and can print the reason.
    HttpResponse none;
    none.error = "no answer in time";
    return none;
  }

  // Runs queued callbacks on the test thread, so they can write to locals without locking. It
  // returns silently at the deadline, which means the caller has to check its condition again.
  template <typename Done>
  void pumpUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      queue_.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  nettest::HttpsTestServer server_{kCerts + "/server.pem", kCerts + "/server.key"};
  platform::SystemClock clock_;
  platform::TaskQueue queue_;
  platform::CurlHttpClient client_;
};

TEST_F(CurlHttpClientTest, AnswersArriveOnTheQueueWithStatusBodyAndHeaders) {
  const HttpResponse ok = fetch(get("/hello"));
  EXPECT_TRUE(ok.ok()) << ok.error;
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "hello");
  bool typed = false;
  // The comparison is with a lower-case name, so the client has to deliver header names in lower
  // case for this to match.
  for (const auto& [name, value] : ok.headers) typed |= name == "content-type" && value == "text/plain";
  EXPECT_TRUE(typed);

  const HttpResponse missing = fetch(get("/nothing-here"));
  EXPECT_EQ(missing.status, 404);
  // A 404 is a completed exchange: it has a status and no error text, yet it does not count as ok.
  EXPECT_TRUE(missing.error.empty());
  EXPECT_FALSE(missing.ok());
}

TEST_F(CurlHttpClientTest, PostSendsBodyHeadersAndNoCache) {
  HttpRequest r = get("/echo");
  r.method = "POST";
  r.body = std::string(5000, 'b');  // large enough that curl would otherwise ask for 100-continue
  r.headers = {{"X-Test", "yes"}};
  r.noCache = true;
  const HttpResponse answer = fetch(r);
  EXPECT_EQ(answer.body, std::string(5000, 'b') + "|no-cache|no-cache|yes");
}

TEST_F(CurlHttpClientTest, RepliesOverTheCapFailWithTheReason) {
  for (const char* path : {"/big", "/big-chunked"}) {
    HttpRequest r = get(path);
    // The cap is 1,048,576 bytes and both routes send twice that. One reply announces its length
    // and the other is chunked, so the limit must hold with and without a declared size.
    r.maxBytes = 1 << 20;
    const HttpResponse answer = fetch(r);
    EXPECT_EQ(answer.status, 0) << path;
    EXPECT_NE(answer.error.find("larger than 1048576 bytes"), std::string::npos) << path << ": " << answer.error;
    EXPECT_TRUE(answer.body.empty());
  }
  HttpRequest within = get("/big");
  within.maxBytes = 4 << 20;
  EXPECT_EQ(fetch(within).body.size(), std::size_t{2} << 20);
}

TEST_F(CurlHttpClientTest, FailuresGiveStatusZeroAndAnError) {
  HttpRequest refused;
  refused.url = "https://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/";
  HttpRequest stalled = get("/slow?ms=5000");
  // The route would answer after 5 seconds and the request gives up after 0.3. The 4 second bound
  // below therefore tells a real timeout from a reply that was simply waited for.
  stalled.totalTimeoutMs = 300;
  HttpRequest plain;
  plain.url = "http://127.0.0.1:" + std::to_string(server_.port()) + "/hello";
  // The last two cases cover plain http, once as the requested address and once as a redirect
  // target. Both must end as errors.
  for (const HttpRequest& r : {refused, stalled, plain, get("/to-http")}) {
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse answer = fetch(r);
    EXPECT_EQ(answer.status, 0) << r.url;
    EXPECT_FALSE(answer.error.empty()) << r.url;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << r.url;
  }
  // A redirect that stays on https is followed.
  EXPECT_EQ(fetch(get("/to-https")).body, "hello");
}

// Every route (sync, hello, calendar, update manifest and package) stays on the origin it asked:
// a redirect elsewhere fails the request, one on the same origin is followed.
TEST_F(CurlHttpClientTest, RedirectsOffTheOriginAreRefused) {
  nettest::HttpsTestServer other(kCerts + "/server.pem", kCerts + "/server.key");
  const std::string elsewhere = other.url("/hello");
  HttpRequest post = get("/redirect?code=307&to=" + other.url("/echo"));
  post.method = "POST";
  post.body = "{}";
  for (const HttpRequest& r : {get("/redirect?to=" + elsewhere), post,
                               get("/redirect?code=301&to=//localhost:" + std::to_string(other.port()) + "/hello")}) {
    const HttpResponse answer = fetch(r);
    EXPECT_EQ(answer.status, 0) << r.url;
    EXPECT_TRUE(answer.body.empty()) << r.url;
    EXPECT_NE(answer.error.find("refused a redirect"), std::string::npos) << r.url << ": " << answer.error;
  }
  const std::string sameHost = "https://LOCALHOST:" + std::to_string(server_.port()) + "/hello";
  for (const std::string& to : {std::string("/hello"), sameHost})
    EXPECT_EQ(fetch(get("/redirect?to=" + to)).body, "hello") << to;
}

TEST(RedirectRule, StaysOnTheOriginOnlyWhenPlainlySo) {
  const std::string from = "https://game.test:8443/api/sync";
  struct Case {
    const char* location;
    bool stays;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"/seasons.json", true},
           {"other?x=1", true},
           {"?page=2", true},
           {"https://game.test:8443/x", true},
           {"HTTPS://Game.Test:8443", true},
           {"https://game.test:8443?q", true},
           {"https://game.test/x", false},  // another port
           {"https://game.test:84430/x", false},
           {"https://game.test:8443.evil.example/x", false},
           {"https://game.test:8443@evil.example/x", false},
           {"https://evil.example/x", false},
           {"//evil.example/x", false},
           {"/\\evil.example/x", false},
           {"https:evil.example", false},
           {"http://game.test:8443/x", false},
           {"/x y", false},
           {"", true},
       })
    EXPECT_EQ(platform::staysOnOrigin(from, c.location), c.stays) << c.location;
  EXPECT_FALSE(platform::staysOnOrigin("not an address", "/x"));
}

TEST_F(CurlHttpClientTest, AnUntrustedCertificateIsRefused) {
  // The shared client has only been given ca.pem as an extra authority, and this server presents a
  // different certificate. The request is built by hand because get() points at the fixture's
  // server.
  nettest::HttpsTestServer stranger(kCerts + "/untrusted.pem", kCerts + "/untrusted.key");
  HttpRequest r;
  r.url = stranger.url("/hello");
  const HttpResponse answer = fetch(r);
  EXPECT_EQ(answer.status, 0);
  EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
}

TEST_F(CurlHttpClientTest, ShutdownFinishesKeepaliveRequestsAndCancelsTheRest) {
  std::optional<HttpResponse> kept, dropped, late;
  HttpRequest keep = get("/slow?ms=600");
  keep.keepalive = true;
  client_.send(keep, [&](HttpResponse r) { kept = std::move(r); });
  client_.send(get("/slow?ms=600"), [&](HttpResponse r) { dropped = std::move(r); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // both under way
  // The fixture allows 3000 ms for keepalive requests and the reply takes 600 ms, so the kept one
  // can finish. The other is cancelled although it started alongside.
  client_.shutdown();
  // A request sent after shutdown still gets its callback, with a cancellation error, so callers
  // are not left waiting.
  client_.send(get("/hello"), [&](HttpResponse r) { late = std::move(r); });
  queue_.runUntilIdle();
  ASSERT_TRUE(kept && dropped && late);
  EXPECT_EQ(kept->body, "slow");
  EXPECT_EQ(dropped->status, 0);
  EXPECT_NE(dropped->error.find("cancelled"), std::string::npos);
  EXPECT_NE(late->error.find("cancelled"), std::string::npos);
}

TEST_F(CurlHttpClientTest, AKeepaliveRequestGetsABoundedWait) {
  // A separate client with a 300 ms wait faces a 10 second reply. Shutdown has to return in under
  // 3 seconds, so it cannot be waiting for the server.
  platform::CurlHttpClient client(queue_, options(300));
  std::optional<HttpResponse> answer;
  HttpRequest r = get("/slow?ms=10000");
  r.keepalive = true;
  client.send(r, [&](HttpResponse a) { answer = std::move(a); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  client.shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  queue_.runUntilIdle();
  ASSERT_TRUE(answer);
  EXPECT_NE(answer->error.find("cancelled"), std::string::npos);
}

// The library loaded is the game's own from lib/ beside the program, not the system's, which falls
// back in only when that copy is missing and brings two dozen libraries the game never uses.
TEST(CurlApi, IsTheGamesOwnLibcurlWithHttpsAloneAndGzip) {
  const platform::CurlApi* curl = platform::curlApi();
  ASSERT_NE(curl, nullptr);
  const curl_version_info_data* info = curl->version_info(CURLVERSION_NOW);
  std::set<std::string> protocols;
  for (const char* const* p = info->protocols; *p; ++p) protocols.insert(*p);
  EXPECT_EQ(protocols, (std::set<std::string>{"http", "https"}));
  EXPECT_EQ(info->features & (CURL_VERSION_GSSAPI | CURL_VERSION_IDN | CURL_VERSION_HTTP2 | CURL_VERSION_PSL), 0);
  EXPECT_NE(info->features & CURL_VERSION_SSL, 0);
  EXPECT_NE(info->features & CURL_VERSION_LIBZ, 0);
}

TEST(SecureRandom, GivesTheBytesAskedForAndNeverTheSameTwice) {
  EXPECT_EQ(platform::secureRandomBytes(0).size(), 0u);
  const std::string a = platform::secureRandomBytes(20);
  const std::string b = platform::secureRandomBytes(20);
  EXPECT_EQ(a.size(), 20u);
  // Two independent draws of 160 random bits are equal with a chance of 1 in 2^160, so a match
  // means the source is broken.
  EXPECT_NE(a, b);
}

}  // namespace
