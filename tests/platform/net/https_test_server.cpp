// Route set-up of the in-process test server.
#include "https_test_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace nettest {

namespace {

// 2,097,152 bytes, which is above a 1 MiB cap and below a 4 MiB one.
constexpr std::size_t kBigReply = 2 << 20;

}  // namespace

HttpsTestServer::HttpsTestServer(const std::string& certFile, const std::string& keyFile)
    : http_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {
  auto& h = *http_;
  h.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
  h.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.body + "|" + req.get_header_value("Cache-Control") + "|" + req.get_header_value("Pragma") +
                        "|" + req.get_header_value("X-Test"),
                    "text/plain");
  });
  h.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(kBigReply, 'x'), "application/octet-stream");
  });
  // The same size without a Content-Length, so only the running count can stop it.
  h.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= kBigReply) {
        sink.done();
        return true;
      }
      const std::string chunk(64 * 1024, 'y');
      return sink.write(chunk.data(), chunk.size());
    });
  });
  // Answers after `ms` milliseconds (`/slow?ms=800`), or when the server closes.
  h.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
    const int ms = std::stoi(req.get_param_value("ms"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until && !closing_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    res.set_content("slow", "text/plain");
  });
  h.Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://127.0.0.1:" + std::to_string(port_) + "/hello");
  });
  h.Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("https://localhost:" + std::to_string(port_) + "/hello");
  });
  // Redirects to whatever `to` says, with the status `code` (302 unless given), for any method.
  auto redirect = [](const httplib::Request& req, httplib::Response& res) {
    res.status = req.has_param("code") ? std::stoi(req.get_param_value("code")) : 302;
    res.set_header("Location", req.get_param_value("to"));
  };
  h.Get("/redirect", redirect);
  h.Post("/redirect", redirect);
  port_ = h.bind_to_any_port("127.0.0.1");
  // Bound already, so connections wait in the backlog until the thread accepts them.
  thread_ = std::thread([this] { http_->listen_after_bind(); });
}

HttpsTestServer::~HttpsTestServer() {
  // The order matters: the flag releases slow handlers, stop() ends the listening loop, and the
  // join waits for the thread, which uses http_, before the members are destroyed.
  closing_ = true;
  http_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string HttpsTestServer::url(const std::string& path) const {
  return "https://localhost:" + std::to_string(port_) + path;
}

// The zeroed address asks the kernel for a free port, and getsockname reads back which one it
// chose. The socket never listens, so connections to that port are refused unless something else
// takes it.
int closedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace nettest
