// A small HTTPS server inside the test process, on a free loopback port, with the routes the
// client tests need: plain answers, a missing page, large replies, a stall, slow answers,
// redirects (also to an address of the test's choice) and a header echo.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace nettest {

class HttpsTestServer {
 public:
  // Serves with the given certificate and key (PEM files).
  HttpsTestServer(const std::string& certFile, const std::string& keyFile);
  ~HttpsTestServer();

  int port() const { return port_; }
  std::string url(const std::string& path) const;

 private:
  std::unique_ptr<httplib::SSLServer> http_;
  std::atomic<bool> closing_{false};
  std::thread thread_;
  int port_ = -1;
};

// A loopback port where nothing listens (bound once, then released).
int closedPort();

}  // namespace nettest
