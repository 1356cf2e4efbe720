// Sync requests per second against a running game server over HTTPS with keep-alive: each
// benchmark thread is one player on one connection, and every request carries a new seq, so
// each one is a full write transaction. bench/sync-load starts the server pinned to one core and
// points this benchmark at it; run alone, it reports that it needs that script.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "meta/model/identity.h"

namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void BM_ServerSync(benchmark::State& state) {
  const char* base = std::getenv("SKIDLARK_BENCH_SERVER");
  const char* ca = std::getenv("SKIDLARK_BENCH_CA");
  if (!base || !ca) {
    state.SkipWithError("needs a running server: run bench/sync-load");
    return;
  }
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  CURL* easy = curl_easy_init();
  const std::string url = std::string(base) + "/api/sync";
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, "Expect:");
  std::string reply;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_CAINFO, ca);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);

  // A fresh player id of the current form, so each thread of each run is a new account.
  const std::string player = meta::generateId("lk_", 20);
  const std::string head = R"({"game":"skidlark","delta":5,"seq":)";
  const std::string tail =
      R"(,"inv":["winter-kart","candy-trail"],"seasons":{"winter-2026":{"pts":40,"free":[0,1],"prem":[1]}},"daily":{"last":"2026-12-20","step":3,"total":10},"join":false,"player":")" +
      player + R"(","device":"benchdevice1"})";
  std::string body;
  long seq = 0;
  for (auto _ : state) {
    body = head + std::to_string(++seq) + tail;
    reply.clear();
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    long status = 0;
    if (curl_easy_perform(easy) != CURLE_OK ||
        (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status), status != 200)) {
      state.SkipWithError("sync request failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
}
BENCHMARK(BM_ServerSync)->Threads(1)->Threads(4)->Threads(8)->UseRealTime()->MinTime(3.0);

}  // namespace
