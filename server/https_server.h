// The game server's HTTPS transport on Boost.Beast over Asio: asynchronous, so a slow or silent
// client holds a socket and a little memory but never a thread, and every read is bounded:
//   - the TLS greeting, and each whole request (headers and body), within a fixed time;
//   - the header block and the body within a byte limit, checked before the body is read;
//   - no content encoding (the body is taken as sent, never expanded);
//   - a limit on open connections and a request rate per client address (429 over it).
// Requests on a keep-alive connection are answered in order, pipelined ones included. With
// `proxyProtocol` each connection starts with a PROXY v1 line from the balancer in front, which
// names the client's address. `stop` ends serving within about a second from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/http_exchange.h"
#include "server/server_log.h"

namespace server {

struct HttpsLimits {
  std::size_t maxHeaderBytes = 16 * 1024;
  std::size_t maxBodyBytes = 256 * 1024;
  std::chrono::milliseconds handshakeTime{5'000};
  std::chrono::milliseconds requestTime{10'000};  // from waiting for a request to its last byte
  std::chrono::milliseconds writeTime{60'000};    // one whole answer, a package download included
  std::size_t connectionsPerAddress = 64;         // 0: no limit
  double addressRate = 0;                         // requests a second per address; 0: no limit
  double addressBurst = 0;
  std::size_t keepAliveRequests = 10'000;
  bool proxyProtocol = false;
};

class HttpsServer {
 public:
  // Answers at once, or returns nothing and has `later` called once the answer is ready (a
  // sync waits for its batch to commit without holding a serving thread).
  using Handler = std::function<std::optional<HttpAnswer>(HttpRequest&& request, const HttpReply& later)>;

  // The handler and log must outlive the server; the handler is called on any serving thread.
  HttpsServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile, const HttpsLimits& limits,
              Handler handler, ServerLog& log);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  // False when the certificate or key could not be loaded.
  bool valid() const;
  // Binds the address and port (a free one for port 0); the port bound, or -1.
  int bind(const std::string& address, int port);
  // Serves on `threads` threads (the caller's among them) until `stop`; false when it could not.
  bool run(int threads);
  // From any thread, a signal handler's thread included.
  void stop();

  // What the connections share; opaque outside the transport.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace server
