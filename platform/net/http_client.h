// HTTPS requests as the game makes them: asynchronous, answered on the interface thread.
//
// A request is handed to `send`; the transfer runs elsewhere and its Response is delivered
// through the task queue, so callers never see another thread. Every request ends with exactly
// one Response, also when it fails (status 0 and an error text) or is cancelled at shutdown.
// Certificates are always verified; there is no switch to turn that off, only an extra
// certificate authority that a test build may trust.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Finished (within a bounded wait) even when the program is closing; other requests are
  // cancelled then.
  bool keepalive = false;
  // Bypass every cache on the way (no-cache request headers).
  bool noCache = false;
  double connectTimeoutMs = 10'000;
  double totalTimeoutMs = 30'000;
  // Replies longer than this fail instead of filling memory.
  std::size_t maxBytes = 1 << 20;
};

struct HttpResponse {
  int status = 0;                                            // 0 when no HTTP answer arrived
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;
  std::string error;  // empty on a transfer that completed, whatever its status

  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse)>;
  virtual ~HttpClient() = default;
  // Starts the request; `done` runs later on the interface thread, never inside `send`.
  virtual void send(HttpRequest request, Callback done) = 0;
};

}  // namespace platform
