// Small stand-ins the meta model's tests share: an HTTP client that answers what the test tells
// it to, a time zone set for the length of a test, and a few catalogue looks.
#pragma once

#include <cstdlib>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "meta/looks/look.h"
#include "meta/model/player_store.h"
#include "platform/net/http_client.h"

namespace meta::test {

// Keeps every request; the test answers them in order with `reply`, as the network would later.
class FakeHttp final : public platform::HttpClient {
 public:
  void send(platform::HttpRequest request, Callback done) override {
    requests.push_back(request);
    pending.push_back(std::move(done));
  }
  void reply(int status, std::string body = {}, std::string error = {}) {
    platform::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.error = std::move(error);
    auto done = std::move(pending.front());
    pending.pop_front();
    done(std::move(response));
  }

  std::vector<platform::HttpRequest> requests;
  std::deque<Callback> pending;
};

// Sets TZ for the life of the object and restores the previous zone after.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (previous_)
      ::setenv("TZ", previous_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Wall-clock ms of 12:00 local time on a day key.
std::int64_t noon(const std::string& day);

// A handful of looks, one of each ownership kind, and a lookup over them.
const std::vector<Look>& sampleLooks();
LookLookup sampleCatalogue();

}  // namespace meta::test
