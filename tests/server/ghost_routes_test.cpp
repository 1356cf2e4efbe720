// Ghosts on the game server: the two routes over HTTPS on a loopback port, and the game's own
// requests for them (upload of a new best with the player key, a friend's ghost by ghost code).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>

#include "game_server_fixture.h"
#include "host/ghost_exchange.h"
#include "platform/app/clock.h"
#include "platform/app/task_queue.h"
#include "platform/net/curl_http_client.h"
#include "platform/store/memory_store.h"
#include "race/ghost_code.h"
#include "race/ghost_codec.h"
#include "server/account_progress.h"
#include "trusting_client.h"

namespace {

using server::Json;
using testsupport::GameServerProcess;

// Sends ghosts to a real server process and reads them back, first with bare HTTPS requests and
// then through the game's GhostExchange. Tests in a suite share one server and whatever it has
// kept, so each relies on player and circuit pairs that the others leave empty. The exchange
// delivers its answers through a task queue, which the test has to run itself while it waits.
constexpr const char* kPlayer = "lk_0123456789abcdefghjk";
constexpr const char* kFriend = "lk_zyxwvtsrqpnmkjhgfed9";

// A sound ghost of a run of `seconds` along a straight line.
std::string ghostText(double seconds) {
  race::Ghost g;
  g.kart = "kart-oobi";
  g.time = seconds;
  g.lapTimes = {seconds};
  for (int i = 0; i / race::kGhostRate < seconds; ++i)
    g.samples.push_back(
        {static_cast<float>(i / race::kGhostRate), static_cast<float>(i), 0, 0, 20, 0, 0, 0, 0, false, false});
  // The sampled times stop short of `seconds`, so a copy of the last sample stamped with the exact
  // finish time closes the run. `seconds` must be above zero, or there would be no sample to copy.
  race::GhostSample end = g.samples.back();
  end.t = static_cast<float>(seconds);
  g.samples.push_back(end);
  return race::encodeGhost(g);
}

// The two players keep the tests apart: the first test uploads only as kPlayer, and the second
// expects nothing under kFriend on night-ring after its refused uploads.
class GhostRoutes : public testing::Test {
 protected:
  // GoogleTest calls this once per suite, so the derived fixture below gets a new server with an
  // empty data folder.
  static void SetUpTestSuite() { server_ = std::make_unique<GameServerProcess>(); }
  static void TearDownTestSuite() { server_.reset(); }
  // A fatal failure here skips the test body, so no test talks to a server that never started.
  void SetUp() override { ASSERT_TRUE(server_->running()) << server_->failure(); }

  static httplib::Client client() { return testsupport::trustingClient(server_->baseUrl()); }
  static httplib::Result upload(const std::string& player, const std::string& circuit, const std::string& text) {
    return client().Post("/api/ghost", Json{{"g", "skidlark"}, {"p", player}, {"c", circuit}, {"t", text}}.dump(),
                         "application/json");
  }
  // The ghost text kept under the player's ghost code, or the status.
  static std::string fetched(const std::string& code, const std::string& circuit) {
    const auto res = client().Get("/api/ghost/skidlark/" + code + "/" + circuit);
    // A failed connection gets its own text, which keeps it apart from a refusal such as "404".
    if (!res) return "no answer";
    if (res->status != 200) return std::to_string(res->status);
    return Json::parse(res->body).at("t").get<std::string>();
  }

  static inline std::unique_ptr<GameServerProcess> server_;
};

TEST_F(GhostRoutes, ANewerBestReplacesTheOlderAndFriendsFetchItByGhostCode) {
  const std::string code = race::printGhostCode(race::ghostCodeOf(kPlayer));
  const std::string first = ghostText(62.0);
  auto res = upload(kPlayer, "sunny-circuit", first);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(Json::parse(res->body)["kept"], true);
  EXPECT_EQ(fetched(code, "sunny-circuit"), first);
  EXPECT_EQ(fetched("ride " + race::ghostCodeOf(kPlayer), "sunny-circuit"), first) << "typed loosely";

  // A slower run is still a valid request; only "kept" tells that the stored 62.0 stayed in place.
  res = upload(kPlayer, "sunny-circuit", ghostText(63.0));
  EXPECT_EQ(Json::parse(res->body)["kept"], false) << "a slower run leaves the best";
  EXPECT_EQ(fetched(code, "sunny-circuit"), first);

  const std::string better = ghostText(61.0);
  res = upload(kPlayer, "sunny-circuit", better);
  EXPECT_EQ(Json::parse(res->body)["kept"], true);
  EXPECT_EQ(fetched(code, "sunny-circuit"), better);

  // Per player and circuit.
  EXPECT_EQ(fetched(code, "night-ring"), "404");
  // A well-formed code with nothing stored gives 404, while a malformed code or circuit name gives
  // 400.
  EXPECT_EQ(fetched(race::printGhostCode(race::ghostCodeOf(kFriend)), "sunny-circuit"), "404");
  EXPECT_EQ(fetched("RIDE-12", "sunny-circuit"), "400");
  EXPECT_EQ(fetched(code, "sunny%20circuit"), "400");
}

TEST_F(GhostRoutes, RefusesWhatIsNoGhostAndKeepsNothingOfIt) {
  const std::string good = ghostText(50.0);
  std::string damaged = good;
  // The swap picks a letter that differs from the one in place, so the text is certain to change
  // while its length stays the same.
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  const std::pair<std::string, std::string> cases[] = {
      {"not JSON", "{"},
      {"a list", "[]"},
      {"no ghost", Json{{"g", "skidlark"}, {"p", kFriend}, {"c", "night-ring"}}.dump()},
      {"the key's printed form", Json{{"g", "skidlark"}, {"p", "LUM-ABCDE"}, {"c", "night-ring"}, {"t", good}}.dump()},
      {"a path for a circuit", Json{{"g", "skidlark"}, {"p", kFriend}, {"c", "../x"}, {"t", good}}.dump()},
      {"a damaged ghost", Json{{"g", "skidlark"}, {"p", kFriend}, {"c", "night-ring"}, {"t", damaged}}.dump()},
      {"a ghost as a number", Json{{"g", "skidlark"}, {"p", kFriend}, {"c", "night-ring"}, {"t", 4}}.dump()},
  };
  for (const auto& [name, body] : cases) {
    const auto res = client().Post("/api/ghost", body, "application/json");
    ASSERT_TRUE(res) << name;
    EXPECT_EQ(res->status, 400) << name;
  }
  // Only a status of 400 or above is asked for, since an oversized body may be turned away with a
  // different code than a malformed one.
  const auto huge = client().Post(
      "/api/ghost",
      Json{{"g", "skidlark"}, {"p", kFriend}, {"c", "night-ring"}, {"t", std::string(300'000, 'A')}}.dump(),
      "application/json");
  ASSERT_TRUE(huge);
  EXPECT_GE(huge->status, 400);
  // Had any of the bodies for this player and circuit been stored, this fetch would return it.
  EXPECT_EQ(fetched(race::printGhostCode(race::ghostCodeOf(kFriend)), "night-ring"), "404");
}

// The game's requests, as GhostExchange makes them through the game's HTTPS client.
class GhostExchangeAgainstServer : public GhostRoutes {
 protected:
  GhostExchangeAgainstServer() : queue_(clock_), http_(queue_, options()) {}

  static platform::CurlHttpClientOptions options() {
    platform::CurlHttpClientOptions o;
    // The server's certificate comes from the test's own authority, which the client has to be
    // told to trust.
    o.extraCaFile = GameServerProcess::testCaFile().string();
    return o;
  }
  // Runs the queue until `done` holds or a bounded wait ends.
  template <typename Done>
  void waitFor(Done done) {
    // Giving up after 20 seconds isn't reported as a failure here, so callers must check the
    // outcome themselves.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      // Callbacks run on this thread, inside runPending; sleeping alone would never let an answer
      // through.
      queue_.runPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Declaration order matters: the queue uses the clock and the client uses the queue, so each is
  // built after what it needs and destroyed before it.
  platform::SystemClock clock_;
  platform::TaskQueue queue_;
  platform::CurlHttpClient http_;
};

TEST_F(GhostExchangeAgainstServer, AKeyHolderUploadsAndAFriendFetchesByCode) {
  platform::MemoryStore mine;
  mine.values["lumora.player"] = kFriend;
  host::GhostExchange me(mine, &http_, server_->baseUrl(), "skidlark");
  EXPECT_FALSE(me.online()) << "no key taken yet";
  EXPECT_EQ(me.myCode(), "");
  // The exchange already exists when this value is set, so online() has to look at the store
  // afresh for the next check to hold.
  mine.values["lumora.keyon"] = "1";
  ASSERT_TRUE(me.online());
  EXPECT_EQ(me.myCode(), race::printGhostCode(race::ghostCodeOf(kFriend)));

  const std::string text = ghostText(70.5);
  me.upload("sunset-speedway", text);
  // upload is given no callback, so the test asks the server repeatedly until the text turns up.
  waitFor([&] { return fetched(me.myCode(), "sunset-speedway") == text; });

  platform::MemoryStore theirs;
  theirs.values["lumora.player"] = kPlayer;
  theirs.values["lumora.keyon"] = "1";
  host::GhostExchange friendOfMine(theirs, &http_, server_->baseUrl(), "skidlark");
  // The outer optional tells whether the callback has run, the inner one whether it brought a
  // ghost.
  std::optional<std::optional<std::string>> got;
  friendOfMine.fetch(me.myCode(), "sunset-speedway", [&](std::optional<std::string> t) { got = std::move(t); });
  waitFor([&] { return got.has_value(); });
  ASSERT_TRUE(got && *got);
  EXPECT_EQ(**got, text);
  ASSERT_TRUE(race::decodeGhost(**got));
  EXPECT_DOUBLE_EQ(race::decodeGhost(**got)->time, 70.5);

  // Without the reset, the earlier answer would end the wait at once and be checked in place of
  // the new one.
  got.reset();
  friendOfMine.fetch(me.myCode(), "night-ring", [&](std::optional<std::string> t) { got = std::move(t); });
  waitFor([&] { return got.has_value(); });
  EXPECT_FALSE(*got) << "no ghost there";

  // A server that cannot be reached: nothing, and no hang.
  host::GhostExchange offline(theirs, &http_, "https://127.0.0.1:1", "skidlark");
  got.reset();
  offline.fetch(me.myCode(), "sunset-speedway", [&](std::optional<std::string> t) { got = std::move(t); });
  waitFor([&] { return got.has_value(); });
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(*got);
}

}  // namespace
