// A bare connection to the server under test, for what an ordinary client never sends: bytes
// one at a time, silence, a flood of headers, two requests in one write, old cipher suites.
#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct RawOptions {
  bool tls = true;                // false: plain TCP, no handshake at all
  const char* ciphers = nullptr;  // TLS 1.2 cipher list to offer (and TLS 1.2 at most)
};

class RawConnection {
 public:
  RawConnection(int port, RawOptions options = {});
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // The TCP connection (and the handshake, with TLS) succeeded.
  bool ready() const { return ready_; }
  bool send(std::string_view bytes);
  // Reads whatever arrives until the peer closes or `wait` passes.
  std::string readFor(std::chrono::milliseconds wait);
  // Reads until `count` complete answers (status line, headers, Content-Length body) are in, the
  // peer closes, or `wait` passes.
  std::string readAnswers(int count, std::chrono::milliseconds wait);
  // True when the server closes the connection within `wait` (anything it sends is discarded).
  bool closedWithin(std::chrono::milliseconds wait);

 private:
  // Bytes read, 0 at the peer's close, -1 when nothing came in `waitMs`.
  int readSome(char* buffer, int size, int waitMs);

  int fd_ = -1;
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  bool ready_ = false;
};

// The status codes of the answers in `text`, in order.
std::vector<int> answerStatuses(const std::string& text);

}  // namespace testsupport
