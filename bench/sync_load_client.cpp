// build/skidlark_sync_load: a load client for the game server (bench/sync-load runs it). N
// keep-alive HTTPS connections, one thread and one player each, send sync requests (each a new
// seq, so each a full write) or GET a path for a fixed time; prints requests a second and the
// 50th and 99th percentile latency over all of them.
//   skidlark_sync_load URL CA_FILE CONNECTIONS SECONDS [GET-PATH]
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "meta/model/identity.h"

namespace {

// libcurl treats a return other than the full byte count as a failure and aborts the transfer. The
// data has no terminating zero, so its length is passed on.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Shared by the connection threads: the mutex guards the latencies, and errors is atomic because
// it is counted inside the request loop. main reads both after the joins.
struct Totals {
  std::mutex mutex;
  std::vector<double> latenciesMs;
  std::atomic<long> errors{0};
};

// Sends one request after another on a single handle, which lets libcurl reuse the connection. The
// end time is checked only between requests, so the last one may run past it.
void connection(const std::string& base, const char* ca, const char* getPath, std::chrono::steady_clock::time_point end,
                Totals& totals) {
  CURL* easy = curl_easy_init();
  const std::string url = base + (getPath ? getPath : "/api/sync");
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  // An empty value removes the header, so libcurl doesn't hold back a larger body to wait for a
  // 100 reply.
  headers = curl_slist_append(headers, "Expect:");
  std::string reply;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_CAINFO, ca);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, 30L);
  const std::string player = meta::generateId("lk_", 20);
  const std::string head = R"({"game":"skidlark","delta":5,"seq":)";
  const std::string tail =
      R"(,"inv":["winter-kart","candy-trail"],"seasons":{"winter-2026":{"pts":40,"free":[0,1],"prem":[1]}},"daily":{"last":"2026-12-20","step":3,"total":10},"join":false,"player":")" +
      player + R"(","device":"benchdevice1"})";
  std::vector<double> mine;
  std::string body;
  long seq = 0;
  while (std::chrono::steady_clock::now() < end) {
    reply.clear();
    if (!getPath) {
      body = head + std::to_string(++seq) + tail;
      // libcurl keeps the pointer and makes no copy, so body lives outside the loop and changes
      // only between requests. With a GET path these options are never set and the handle stays a
      // GET.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    }
    const auto start = std::chrono::steady_clock::now();
    long status = 0;
    // getinfo runs only after a transfer that worked, and the comma then compares the status it
    // has just filled in.
    const bool ok = curl_easy_perform(easy) == CURLE_OK &&
                    (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status), status == 200);
    if (!ok) {
      ++totals.errors;
      continue;
    }
    mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  // Taken once per thread, after its last request, so waiting for the lock is never part of a
  // latency.
  std::lock_guard<std::mutex> lock(totals.mutex);
  totals.latenciesMs.insert(totals.latenciesMs.end(), mine.begin(), mine.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: skidlark_sync_load URL CA_FILE CONNECTIONS SECONDS [GET-PATH]\n");
    return 2;
  }
  const int connections = std::max(1, std::atoi(argv[3]));
  const double seconds = std::max(0.5, std::atof(argv[4]));
  // Done before the first thread starts, as libcurl's global setup is not thread-safe on every
  // build.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  Totals totals;
  const auto begin = std::chrono::steady_clock::now();
  const auto end = begin + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  std::vector<std::thread> threads;
  for (int i = 0; i < connections; ++i) {
    threads.emplace_back(connection, std::string(argv[1]), argv[2], argc > 5 ? argv[5] : nullptr, end,
                         std::ref(totals));
  }
  for (auto& t : threads) t.join();
  // Measured after the joins, so requests that overran the end time are counted together with the
  // time they took.
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  auto& l = totals.latenciesMs;
  std::sort(l.begin(), l.end());
  const auto at = [&](double q) {
    // Rounds q times the count down to an index: with 200 values, 0.99 gives 198, the second
    // largest. No values give 0.
    return l.empty() ? 0.0 : l[std::min(l.size() - 1, static_cast<std::size_t>(q * l.size()))];
  };
  std::printf("%d %zu %.0f %.2f %.2f %ld\n", connections, l.size(), l.size() / elapsed, at(0.50), at(0.99),
              totals.errors.load());
  curl_global_cleanup();
  return 0;
}
