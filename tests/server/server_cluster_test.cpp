// Two server copies on one PostgreSQL behind HAProxy, started by scripts/server-cluster as an
// operator would: fifty devices syncing one account at once, with retries, lost answers, joins
// and one copy killed in the middle. The account must hold exactly the acknowledged deltas.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "game_server_fixture.h"
#include "server/account_progress.h"
#include "trusting_client.h"

namespace {

namespace fs = std::filesystem;
using server::Json;
using testsupport::GameServerProcess;

constexpr const char* kPlayer = "lk_c0ntent10n0000000000";
constexpr int kDevices = 50;
constexpr int kSyncsPerDevice = 6;
constexpr int kMaxAttempts = 200;

int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  close(fd);
  return ntohs(a.sin_port);
}

bool onPath(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0 ||
         std::system(("ls /usr/lib/postgresql/*/bin/" + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// The cluster for one test, stopped (and its folder removed) with the object.
class Cluster {
 public:
  Cluster() {
    std::string pattern = (fs::temp_directory_path() / "skidlark-cluster-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    script_ = fs::path(SKIDLARK_SOURCE_DIR) / "scripts" / "server-cluster";
    const fs::path build = GameServerProcess::serverExecutable().parent_path();
    const std::string command = script_.string() + " start --copies 2 --port " + std::to_string(freePort()) +
                                " --folder " + folder_.string() + " --build " + build.string() +
                                " -- --threads 4 --player-rate 0 --address-rate 0 > " +
                                (folder_ / "start.out").string() + " 2>&1";
    started_ = std::system(command.c_str()) == 0;
    std::ifstream env(folder_ / "cluster.env");
    std::string line;
    while (std::getline(env, line)) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string value = line.substr(eq + 1);
      if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
      env_[line.substr(0, eq)] = value;
    }
  }
  ~Cluster() {
    std::system((script_.string() + " stop --folder " + folder_.string() + " >/dev/null 2>&1").c_str());
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  bool started() const { return started_ && env_.count("CLUSTER_URL"); }
  std::string output() const {
    std::ifstream in(folder_ / "start.out");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string url() const { return env_.at("CLUSTER_URL"); }
  std::vector<pid_t> copies() const {
    std::vector<pid_t> pids;
    std::istringstream in(env_.at("CLUSTER_COPY_PIDS"));
    for (pid_t p; in >> p;) pids.push_back(p);
    return pids;
  }

 private:
  fs::path folder_;
  fs::path script_;
  bool started_ = false;
  std::map<std::string, std::string> env_;
};

struct Figures {
  std::atomic<int> sent{0};    // HTTP attempts, retries included
  std::atomic<int> failed{0};  // attempts without an answer (connection lost, 5xx)
  std::atomic<int> acknowledged{0};
  std::atomic<long> gems{0};  // the sum of the acknowledged requests' deltas
};

// Sends one request until it is answered 200 (the game retries the same seq after a failure);
// the answer's gems, or nothing after too many attempts.
std::optional<long> syncUntilAnswered(httplib::Client& c, const std::string& body, Figures& f) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    ++f.sent;
    auto res = c.Post("/api/sync", body, "application/json");
    if (res && res->status == 200) return Json::parse(res->body)["gems"].get<long>();
    ++f.failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

httplib::Client clientFor(const std::string& url) { return testsupport::trustingClient(url, 5, 3); }

// Fifty devices, each with its own seq; a fifth start with a join. Some answers are "lost": the
// device sends the same request again, which must change nothing. `midway` runs once, when
// about a third of the syncs are acknowledged.
void contend(const Cluster& cluster, Figures& f, const std::function<void()>& midway) {
  auto seed = clientFor(cluster.url());
  const Json first = {
      {"game", "skidlark"}, {"delta", 1000}, {"seq", 1}, {"player", kPlayer}, {"device", "seed00000000"}};
  ASSERT_TRUE(syncUntilAnswered(seed, first.dump(), f));
  f.gems += 1000;
  ++f.acknowledged;

  std::atomic<bool> midwayDone{false};
  std::mutex midwayLock;
  std::vector<std::thread> devices;
  for (int d = 0; d < kDevices; ++d) {
    devices.emplace_back([&, d] {
      std::mt19937 random(static_cast<unsigned>(d));
      auto c = clientFor(cluster.url());
      char device[13];
      std::snprintf(device, sizeof device, "dev%09d", d);
      for (int seq = 1; seq <= kSyncsPerDevice; ++seq) {
        const bool join = seq == 1 && d % 5 == 0;
        const int delta = static_cast<int>(random() % 51) - 20;
        Json body = {{"game", "skidlark"},
                     {"delta", delta},
                     {"seq", seq},
                     {"join", join},
                     {"player", kPlayer},
                     {"device", device},
                     {"inv", {"look-" + std::to_string(d % 7)}}};
        // The game sends its latest join's token with every sync after it.
        if (d % 5 == 0) body["jn"] = "join" + std::to_string(d);
        if (!syncUntilAnswered(c, body.dump(), f)) return;
        f.gems += delta;
        const int acknowledged = ++f.acknowledged;
        if (random() % 4 == 0) syncUntilAnswered(c, body.dump(), f);  // the answer was "lost"
        if (acknowledged > kDevices * kSyncsPerDevice / 3 && !midwayDone.exchange(true)) {
          std::lock_guard<std::mutex> lock(midwayLock);
          midway();
        }
      }
    });
  }
  for (auto& t : devices) t.join();
}

class ServerCluster : public testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("haproxy") || !onPath("initdb"))
      GTEST_SKIP() << "HAProxy or PostgreSQL missing; scripts/setup installs them";
    // A copy killed mid-request closes its clients' connections; the test's TLS client writes
    // through OpenSSL's socket writes, which would raise SIGPIPE and end the whole test program
    // instead of failing the one request (the game's libcurl asks for no signals the same way).
    previousPipe_ = std::signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override { std::signal(SIGPIPE, previousPipe_); }

 private:
  void (*previousPipe_)(int) = SIG_DFL;
};

TEST_F(ServerCluster, FiftyDevicesOnOneAccountKeepEveryAcknowledgedGemExactlyOnce) {
  Cluster cluster;
  ASSERT_TRUE(cluster.started()) << cluster.output();
  Figures f;
  contend(cluster, f, [] {});
  EXPECT_EQ(f.acknowledged, 1 + kDevices * kSyncsPerDevice);
  auto c = clientFor(cluster.url());
  const Json look = {{"game", "skidlark"}, {"delta", 0}, {"seq", 1}, {"player", kPlayer}, {"device", "lookonly0000"}};
  const auto stored = syncUntilAnswered(c, look.dump(), f);
  ASSERT_TRUE(stored);
  std::printf("contention: %d requests sent, %d acknowledged, %d unanswered; gems expected %ld, stored %ld\n",
              f.sent.load(), f.acknowledged.load(), f.failed.load(), f.gems.load(), *stored);
  EXPECT_EQ(*stored, f.gems.load());
}

TEST_F(ServerCluster, ACopyKilledMidwayLosesNoAcknowledgedSyncAndAppliesRetriesOnce) {
  Cluster cluster;
  ASSERT_TRUE(cluster.started()) << cluster.output();
  const std::vector<pid_t> copies = cluster.copies();
  ASSERT_EQ(copies.size(), 2u);
  Figures f;
  contend(cluster, f, [&] { kill(copies[0], SIGKILL); });
  EXPECT_EQ(f.acknowledged, 1 + kDevices * kSyncsPerDevice) << "every device got all its syncs through the other copy";
  auto c = clientFor(cluster.url());
  const Json look = {{"game", "skidlark"}, {"delta", 0}, {"seq", 1}, {"player", kPlayer}, {"device", "lookonly0000"}};
  const auto stored = syncUntilAnswered(c, look.dump(), f);
  ASSERT_TRUE(stored);
  std::printf("copy killed: %d requests sent, %d acknowledged, %d unanswered; gems expected %ld, stored %ld\n",
              f.sent.load(), f.acknowledged.load(), f.failed.load(), f.gems.load(), *stored);
  EXPECT_EQ(*stored, f.gems.load());
}

}  // namespace
