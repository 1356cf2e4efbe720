// Blocking socket with poll-bounded reads; TLS through OpenSSL without certificate checks (the
// tests here are about the server's reading, not about trust).
#include "raw_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace testsupport {

// Talks to a loopback port over a bare socket, through TLS if asked, and hands back raw bytes. The
// constructor connects and shakes hands, reporting the outcome only through ready_, and the
// destructor frees whatever was created. The three public reading methods loop over readSome,
// which polls for a bounded time and tells data, close and silence apart by its return value.
// readAnswers runs answerStatuses over all the text so far before each read to learn whether
// enough answers are complete.
RawConnection::RawConnection(int port, RawOptions options) {
  // Writing to a connection the server has dropped is an error to see, not a signal to die of.
  std::signal(SIGPIPE, SIG_IGN);
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
  const int one = 1;
  // Small writes leave at once instead of being held back to be merged with later ones.
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (!options.tls) {
    ready_ = true;
    return;
  }
  ctx_ = SSL_CTX_new(TLS_client_method());
  if (options.ciphers) {
    // The cipher list governs TLS 1.2 and below only; without this cap, TLS 1.3 could be agreed
    // with its own suites and the list would not count.
    SSL_CTX_set_max_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(ctx_, options.ciphers);
  }
  ssl_ = SSL_new(ctx_);
  SSL_set_fd(ssl_, fd_);
  // The socket is still blocking here, so a single call carries the whole handshake.
  ready_ = SSL_connect(ssl_) == 1;
  // From here on reads never block: a TLS record that carries no data (a session ticket) must
  // not leave a read waiting for more.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

RawConnection::~RawConnection() {
  if (ssl_) SSL_free(ssl_);
  if (ctx_) SSL_CTX_free(ctx_);
  // SSL_set_fd leaves the socket's ownership with us, so SSL_free has not closed it.
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const int n = ssl_ ? SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()))
                       : static_cast<int>(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    // `bytes` is unchanged on this path, so the next turn repeats the same SSL_write, as OpenSSL
    // requires. TLS may need to read before it can write, hence both directions in the poll.
    const bool wait =
        ssl_ ? SSL_get_error(ssl_, n) == SSL_ERROR_WANT_WRITE || SSL_get_error(ssl_, n) == SSL_ERROR_WANT_READ
             : errno == EAGAIN;
    pollfd p{fd_, POLLOUT | POLLIN, 0};
    if (!wait || poll(&p, 1, 5'000) <= 0) return false;
  }
  return true;
}

int RawConnection::readSome(char* buffer, int size, int waitMs) {
  // Bytes OpenSSL has already decrypted are invisible to poll, which could time out with data in
  // hand.
  if (!ssl_ || SSL_pending(ssl_) == 0) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return -1;
  }
  const int n =
      ssl_ ? SSL_read(ssl_, buffer, size) : static_cast<int>(recv(fd_, buffer, static_cast<std::size_t>(size), 0));
  if (n > 0) return n;
  if (ssl_ && SSL_get_error(ssl_, n) == SSL_ERROR_WANT_READ) return -1;
  if (!ssl_ && n < 0 && errno == EAGAIN) return -1;
  // Errors such as a reset count as the peer's close too.
  return 0;
}

std::string RawConnection::readFor(std::chrono::milliseconds wait) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  char buffer[16384];
  while (std::chrono::steady_clock::now() < deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Less than a millisecond left truncates to 0, which would make poll return at once and the
    // loop spin; 1 is the least it waits.
    const int n = readSome(buffer, sizeof buffer, static_cast<int>(std::max<long>(1, left.count())));
    if (n == 0) break;
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

std::string RawConnection::readAnswers(int count, std::chrono::milliseconds wait) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  char buffer[16384];
  while (std::chrono::steady_clock::now() < deadline && static_cast<int>(answerStatuses(out).size()) < count) {
    // Short waits let the deadline be checked again, so a silent peer overruns it by about 50 ms
    // at most.
    const int n = readSome(buffer, sizeof buffer, 50);
    if (n == 0) break;
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

bool RawConnection::closedWithin(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  char buffer[4096];
  do {
    const int n = readSome(buffer, sizeof buffer, wait.count() > 0 ? 50 : 0);
    if (n == 0) return true;
    // In a do-while, `continue` goes to the condition, so a peer that keeps sending is still held
    // to the deadline. A wait of 0 makes one read without waiting.
    if (n > 0) continue;
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

std::vector<int> answerStatuses(const std::string& text) {
  std::vector<int> statuses;
  std::size_t at = 0;
  while (true) {
    // `at` never passes the end of the text, and at the end exactly the comparison fails and stops
    // the loop.
    if (text.compare(at, 9, "HTTP/1.1 ") != 0) break;
    const auto headEnd = text.find("\r\n\r\n", at);
    if (headEnd == std::string::npos) break;
    const std::string head = text.substr(at, headEnd - at);
    std::size_t length = 0;
    for (const char* name : {"\r\nContent-Length: ", "\r\ncontent-length: "}) {
      if (const auto h = head.find(name); h != std::string::npos)
        length = std::strtoul(head.c_str() + h + 18, nullptr, 10);
    }
    // An answer counts only with its whole body: if the head ends at 34 and the length is 5, the
    // text must reach 43 characters, and 41 stops here.
    if (text.size() < headEnd + 4 + length) break;
    statuses.push_back(std::atoi(text.c_str() + at + 9));
    at = headEnd + 4 + length;
  }
  return statuses;
}

}  // namespace testsupport
