// One Session per connection, driven by Asio on a strand: PROXY line (optional), TLS handshake,
// then requests read header first (so limits and encodings are judged before any body is read),
// answered, and written, each step under its own deadline.
#include "server/https_server.h"

#include <openssl/ssl.h>

#include <array>
#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "server/request_limits.h"

namespace server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

namespace {

// TLS 1.2 with forward secrecy and authenticated encryption only (TLS 1.3 has nothing else).
constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";
// "PROXY TCP6 <39> <39> <5> <5>\r\n" is the longest v1 line.
constexpr std::size_t kMaxProxyLine = 107;
constexpr auto kShutdownTime = std::chrono::seconds(2);
// After refusing a request whose rest is still coming, so that closing does not reset the
// connection and throw away the answer before the client reads it.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr std::size_t kMaxLingerBytes = 4 * 1024 * 1024;
// How long a stop waits for requests in progress before it ends the event loop regardless.
constexpr auto kStopGrace = std::chrono::milliseconds(1'500);
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

// The client address a PROXY v1 line names, or nothing when the line is not one.
std::optional<std::string> proxyAddress(std::string_view line) {
  if (!line.starts_with("PROXY ")) return std::nullopt;
  line.remove_prefix(6);
  // The proxy does not know the client here, so all such connections share the one key "unknown"
  // for the connection count and the request rate.
  if (line.starts_with("UNKNOWN")) return std::string("unknown");
  if (!line.starts_with("TCP4 ") && !line.starts_with("TCP6 ")) return std::nullopt;
  line.remove_prefix(5);
  const std::string address(line.substr(0, line.find(' ')));
  beast::error_code ec;
  net::ip::make_address(address, ec);
  if (ec) return std::nullopt;
  return address;
}

// The path with its %XX escapes decoded, or nothing when an escape is broken or decodes to a
// control character.
std::optional<std::string> decodedPath(std::string_view path) {
  // Decoding is a single pass: "%2541" becomes "%41" and not "A", because a decoded percent sign
  // is not looked at again.
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '%') {
      // Both digits must lie inside the path. In "/a%4" the percent sign is at 2 and the size is
      // 4, so 4 >= 4 refuses it.
      if (i + 2 >= path.size()) return std::nullopt;
      unsigned value = 0;
      for (std::size_t k = i + 1; k <= i + 2; ++k) {
        const char h = path[k];
        const int digit = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
      }
      c = static_cast<char>(value);
      i += 2;
    }
    // Tested after decoding, so "%0A" is refused just like a raw newline. The unsigned cast lets
    // bytes from 0x80 up through, which as a signed char would compare below 0x20.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    out += c;
  }
  return out;
}

}  // namespace

struct HttpsServer::State {
  State(const HttpsLimits& l, Handler h, ServerLog& lg)
      : limits(l),
        handler(std::move(h)),
        log(lg),
        connections(l.connectionsPerAddress),
        addressRate(l.addressRate, l.addressBurst) {}

  const HttpsLimits limits;
  const Handler handler;
  ServerLog& log;
  ConnectionCounter connections;
  RateLimiter addressRate;
  ssl::context tls{ssl::context::tls_server};
  bool valid = false;
  // Requests whose header has been read and whose answer is not yet written. Sessions on any
  // thread change it and `waitForQuiet` polls it, hence atomic.
  std::atomic<int> inFlight{0};
  std::atomic<bool> stopping{false};
  // Declared last: destroying it destroys the sessions, which use everything above.
  net::io_context io;
  // Accepting and stopping run on one strand, so a stop never closes the acceptor while another
  // thread is in its accept handler.
  net::strand<net::io_context::executor_type> control{net::make_strand(io)};
  tcp::acceptor acceptor{control};
  net::steady_timer acceptRetry{control};
  net::steady_timer stopTimer{control};
  // Written and read on the `control` strand, so it needs no lock.
  std::chrono::steady_clock::time_point stopAsked;

  void accept();
  void waitForQuiet();
};

namespace {

// Serves one connection. The handlers of pending operations, and a late reply while it is held,
// own the session through shared pointers. A step that returns without starting another operation
// therefore ends the connection: the last reference goes, and the destructor closes the socket and
// gives back the address's slot.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket&& socket, HttpsServer::State& state, std::string address, bool counted)
      : stream_(std::move(socket), state.tls),
        state_(state),
        limits_(state.limits),
        address_(std::move(address)),
        counted_(counted),
        buffer_(limits_.maxHeaderBytes + limits_.maxBodyBytes) {}

  ~Session() {
    if (counted_) state_.connections.close(address_);
  }

  void start() {
    // The accept handler runs on another strand, so the first step is moved onto the session's
    // own. This cannot be done in the constructor, as `shared_from_this` needs an owning shared
    // pointer first.
    net::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::begin, shared_from_this()));
  }

 private:
  beast::tcp_stream& lowest() { return beast::get_lowest_layer(stream_); }

  void begin() {
    // One deadline covers the PROXY line and the TLS handshake together; it is not renewed between
    // them.
    lowest().expires_after(limits_.handshakeTime);
    if (!limits_.proxyProtocol) return handshake({});
    net::async_read_until(lowest(), net::dynamic_buffer(proxyLine_, kMaxProxyLine), "\r\n",
                          beast::bind_front_handler(&Session::onProxyLine, shared_from_this()));
  }

  void onProxyLine(beast::error_code ec, std::size_t length) {
    if (ec) return;
    // `length` counts through the "\r\n", which is cut off here. The string may hold more than
    // that, since the read can run past the line end.
    const auto address = proxyAddress(std::string_view(proxyLine_).substr(0, length - 2));
    if (!address) return;
    address_ = *address;
    // The accept loop left this connection uncounted because it knew just the balancer's address.
    // Storing the result means the destructor gives back a slot only if one was taken.
    counted_ = state_.connections.open(address_);
    if (!counted_) return;
    // Whatever came after the line is already the start of the client's TLS handshake and must be
    // handed to it, or the handshake would miss its first bytes.
    handshake(proxyLine_.substr(length));
  }

  void handshake(std::string early) {
    // Kept in a member because the handshake reads from this memory after the function has
    // returned.
    early_ = std::move(early);
    stream_.async_handshake(ssl::stream_base::server, net::buffer(early_),
                            beast::bind_front_handler(&Session::onHandshake, shared_from_this()));
  }

  void onHandshake(beast::error_code ec, std::size_t) {
    if (ec) return;
    readHeader();
  }

  void readHeader() {
    if (state_.stopping) return shutdown();
    // A parser handles one message, so each request gets a new one. `buffer_` is kept, because it
    // may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
    parser_->body_limit(limits_.maxBodyBytes);
    // Covers header and body together, and also the idle wait for the next request on a kept
    // connection, since it is set before the first byte arrives.
    lowest().expires_after(limits_.requestTime);
    http::async_read_header(stream_, buffer_, *parser_,
                            beast::bind_front_handler(&Session::onHeader, shared_from_this()));
  }

  void onHeader(beast::error_code ec, std::size_t) {
    // The client closed between requests, which is a normal end and needs no answer.
    if (ec == http::error::end_of_stream) return shutdown();
    if (ec) return refuseRead(ec);
    // Timed from the complete header, so the idle wait before a request does not show up in the
    // access log's duration.
    started_ = std::chrono::steady_clock::now();
    ++state_.inFlight;
    counting_ = true;
    const auto& req = parser_->get();
    if (const auto encoding = req[http::field::content_encoding];
        !encoding.empty() && !beast::iequals(encoding, "identity")) {
      return refuse(415, "content encodings are not accepted");
    }
    if (const auto transfer = req[http::field::transfer_encoding];
        !transfer.empty() && !beast::iequals(transfer, "chunked")) {
      return refuse(501, "only chunked transfer coding is accepted");
    }
    // The client holds its body back until told to go on. The response is shared with the handler
    // because the write uses it after this function returns.
    if (beast::iequals(req[http::field::expect], "100-continue") && !parser_->is_done()) {
      auto proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, req.version());
      http::async_write(stream_, *proceed, [self = shared_from_this(), proceed](beast::error_code e, std::size_t) {
        if (e) return self->finish();
        self->readBody();
      });
      return;
    }
    readBody();
  }

  void readBody() {
    http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::onBody, shared_from_this()));
  }

  void onBody(beast::error_code ec, std::size_t) {
    if (ec) return refuseRead(ec);
    auto& req = parser_->get();
    // Judged after the body has been read, so the connection stands at a message boundary and can
    // be kept open after a 429.
    if (!state_.addressRate.allow(address_)) {
      HttpAnswer a = errorAnswer(429, "too many requests from this address");
      a.headers.emplace_back("Retry-After", "1");
      return answer(std::move(a), req.keep_alive());
    }
    HttpRequest request;
    request.method = std::string(req.method_string());
    // The query is cut off before decoding, so an escaped "%3F" stays part of the path.
    const std::string_view target = req.target();
    const auto path = decodedPath(target.substr(0, target.find('?')));
    if (!path) return answer(errorAnswer(400, "malformed path"), req.keep_alive());
    request.path = *path;
    request.address = address_;
    // Only the body is moved out; the parser keeps the header, from which `answer` later takes the
    // method and target for the log.
    request.body = std::move(req.body());
    const bool keepAlive = req.keep_alive();
    std::optional<HttpAnswer> a;
    try {
      // The handler returns an answer now, or nothing and calls the reply later from any thread.
      // The reply is posted to the session's strand, since the stream must not be used from two
      // threads, and `self` keeps the session alive while no operation is pending.
      a = state_.handler(std::move(request), [self = shared_from_this(), keepAlive](HttpAnswer later) {
        net::post(self->stream_.get_executor(),
                  [self, keepAlive, later = std::move(later)]() mutable { self->answer(std::move(later), keepAlive); });
      });
    } catch (const std::exception& e) {
      state_.log.error(std::string("handler: ") + e.what());
      a = errorAnswer(500, "internal error");
    }
    if (a) answer(std::move(*a), keepAlive);
  }

  // A read that failed: an answer when the request was merely bad, silence when the client left
  // or ran out of time.
  void refuseRead(beast::error_code ec) {
    if (ec == http::error::body_limit) return refuse(413, "the body is too large");
    if (ec == http::error::header_limit) return refuse(431, "the header block is too large");
    // Parser errors share the category of `bad_version`, so this comparison catches them all.
    // `partial_message` is in it too but means the client left halfway, so it gets no answer.
    if (ec.category() == http::make_error_code(http::error::bad_version).category() &&
        ec != http::error::partial_message) {
      return refuse(400, "malformed request");
    }
    if (ec == beast::error::timeout)
      state_.log.error("dropped a connection from " + loggable(address_, 64) +
                       " that did not finish its request in time");
    finish();
  }

  // Answers and closes, as the unread rest of the request would otherwise be parsed as the next
  // one. A failure before the header was complete has no start time yet, so one is set for the
  // log.
  void refuse(int status, const std::string& message) {
    if (!counting_) started_ = std::chrono::steady_clock::now();
    linger_ = true;
    method_ = parser_ && parser_->is_header_done() ? std::string(parser_->get().method_string()) : "-";
    answer(errorAnswer(status, message), false);
  }

  void answer(HttpAnswer a, bool keepAlive) {
    // With a limit of 100, the 99th answer still keeps the connection and the 100th closes it.
    keepAlive = keepAlive && ++served_ < limits_.keepAliveRequests && !state_.stopping;
    // `refuse` may have set the method already, possibly to "-"; `onWrite` clears it so the next
    // request supplies its own.
    if (method_.empty() && parser_) method_ = std::string(parser_->get().method_string());
    path_ = parser_ && parser_->is_header_done() ? std::string(parser_->get().target()) : "-";
    path_ = path_.substr(0, path_.find('?'));
    if (!a.file.empty()) {
      http::file_body::value_type file;
      beast::error_code ec;
      // Opened before any header is sent, so a file that cannot be opened can still become a 404.
      file.open(a.file.string().c_str(), beast::file_mode::scan, ec);
      if (!ec) {
        http::response<http::file_body> res{http::status(a.status), 11};
        res.body() = std::move(file);
        return write(std::move(res), a, keepAlive);
      }
      a = errorAnswer(404, "not found");
    }
    if (a.sharedBody) {
      http::response<http::span_body<const char>> res{http::status(a.status), 11};
      res.body() = {a.sharedBody->data(), a.sharedBody->size()};
      return write(std::move(res), a, keepAlive);
    }
    http::response<http::string_body> res{static_cast<http::status>(a.status), 11};
    res.body() = std::move(a.body);
    write(std::move(res), a, keepAlive);
  }

  // `a` gives the headers, and keeps the bytes a span body points at until they are written.
  template <class Body>
  void write(http::response<Body>&& res, const HttpAnswer& a, bool keepAlive) {
    if (!a.contentType.empty()) res.set(http::field::content_type, a.contentType);
    res.set("X-Content-Type-Options", "nosniff");
    // Set after the defaults above, so an answer's own header replaces one of the same name. Of
    // two equal names in the list, the last wins.
    for (const auto& [name, value] : a.headers) res.set(name, value);
    res.keep_alive(keepAlive);
    res.prepare_payload();
    status_ = a.status;
    // The write works on the message by reference, so the completion handler owns it, along with
    // the shared bytes, until it is done.
    auto held = std::make_shared<http::response<Body>>(std::move(res));
    lowest().expires_after(limits_.writeTime);
    http::async_write(stream_, *held,
                      [self = shared_from_this(), held, shared = a.sharedBody, keepAlive](
                          beast::error_code ec, std::size_t bytes) { self->onWrite(ec, bytes, keepAlive); });
  }

  void onWrite(beast::error_code ec, std::size_t bytes, bool keepAlive) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    state_.log.access(address_, method_, path_, status_, bytes, ms);
    method_.clear();
    endRequest();
    // The failed write has been logged and the request uncounted; starting nothing more drops the
    // connection.
    if (ec) return;
    if (!keepAlive) return linger_ ? linger() : shutdown();
    readHeader();
  }

  // Stops sending and reads (and drops) what the client still sends, for a bounded time.
  void linger() {
    beast::error_code ignored;
    // Shuts the sending side of the TCP socket itself, so the client sees the end of the answer
    // while its own bytes are still accepted.
    lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
    lowest().expires_after(kLingerTime);
    drain();
  }

  void drain() {
    // Reads below TLS, since the bytes are thrown away and need no decrypting. It ends on an
    // error, at the one deadline set in `linger`, or once 4 MiB have been dropped.
    lowest().async_read_some(net::buffer(drainBuffer_),
                             [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                               self->drained_ += n;
                               if (!ec && self->drained_ < kMaxLingerBytes) self->drain();
                             });
  }

  void endRequest() {
    // The flag makes the decrement happen once per counted request, though several paths end here.
    // A second decrement would let a stop think the server quiet too early.
    if (counting_) --state_.inFlight;
    counting_ = false;
  }

  // Starts no further operation, so the session is released and its socket closed without a TLS
  // goodbye.
  void finish() { endRequest(); }

  void shutdown() {
    endRequest();
    lowest().expires_after(kShutdownTime);
    // Waits for the client's side of the TLS close under the deadline above. The handler has
    // nothing to do but hold the session until then.
    stream_.async_shutdown([self = shared_from_this()](beast::error_code) {});
  }

  beast::ssl_stream<beast::tcp_stream> stream_;
  HttpsServer::State& state_;
  const HttpsLimits& limits_;
  std::string address_;
  bool counted_;
  beast::flat_buffer buffer_;
  std::string proxyLine_;
  std::string early_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::size_t served_ = 0;
  bool counting_ = false;
  std::chrono::steady_clock::time_point started_;
  std::string method_;
  std::string path_;
  int status_ = 0;
  bool linger_ = false;
  std::size_t drained_ = 0;
  std::array<char, 4096> drainBuffer_{};
};

}  // namespace

void HttpsServer::State::accept() {
  // Each socket gets a strand of its own, so connections run in parallel while the steps of one do
  // not. This handler itself runs on `control`.
  acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    // Closing the acceptor completes the pending accept with an error, and this check ends the
    // loop. It also covers the retry timer: cancelling it calls `accept` once more, on an acceptor
    // that is closed by then.
    if (!acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors or memory: wait a little rather than spin on the same failure.
      log.error("accept: " + ec.message());
      acceptRetry.expires_after(kAcceptRetry);
      acceptRetry.async_wait([this](beast::error_code) { accept(); });
      return;
    }
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    std::string address = socket.remote_endpoint(ignored).address().to_string();
    // Behind a balancer the address is the balancer's until the PROXY line names the client.
    const bool counted = !limits.proxyProtocol;
    if (counted && !connections.open(address)) {
      socket.close(ignored);
    } else {
      std::make_shared<Session>(std::move(socket), *this, std::move(address), counted)->start();
    }
    accept();
  });
}

void HttpsServer::State::waitForQuiet() {
  // Polled every 20 ms. Connections idle between requests are not counted, so they do not hold up
  // a stop. `io.stop` makes every `run` return and leaves unfinished operations to be destroyed
  // with `io`.
  if (inFlight == 0 || std::chrono::steady_clock::now() - stopAsked > kStopGrace) {
    io.stop();
    return;
  }
  stopTimer.expires_after(std::chrono::milliseconds(20));
  stopTimer.async_wait([this](beast::error_code) { waitForQuiet(); });
}

HttpsServer::HttpsServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile,
                         const HttpsLimits& limits, Handler handler, ServerLog& log)
    : state_(std::make_unique<State>(limits, std::move(handler), log)) {
  SSL_CTX* ctx = state_->tls.native_handle();
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
  // The checks stop at the first failure, and the key is loaded after the certificate so that the
  // last call can compare the two. A failure throws nothing: it shows in `valid`, and `run` then
  // refuses to serve.
  const bool loaded = SSL_CTX_set_cipher_list(ctx, kTls12Ciphers) == 1 &&
                      SSL_CTX_use_certificate_chain_file(ctx, certFile.string().c_str()) == 1 &&
                      SSL_CTX_use_PrivateKey_file(ctx, keyFile.string().c_str(), SSL_FILETYPE_PEM) == 1 &&
                      SSL_CTX_check_private_key(ctx) == 1;
  state_->valid = loaded;
}

HttpsServer::~HttpsServer() = default;

bool HttpsServer::valid() const { return state_->valid; }

int HttpsServer::bind(const std::string& address, int port) {
  beast::error_code ec;
  const auto ip = net::ip::make_address(address, ec);
  if (ec) return -1;
  const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
  tcp::acceptor& a = state_->acceptor;
  a.open(endpoint.protocol(), ec);
  // Each step runs only if the ones before it succeeded. Address reuse has to be set before
  // binding to have an effect on it.
  if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (!ec) a.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    a.close(ec);
    return -1;
  }
  // Asked from the socket rather than taken from `port`, because port 0 lets the system choose
  // one.
  return a.local_endpoint(ec).port();
}

bool HttpsServer::run(int threads) {
  if (!state_->valid || !state_->acceptor.is_open()) return false;
  // Posted so that accepting starts on the `control` strand. The work queued here also keeps
  // `io.run` from returning at once for want of anything to do.
  net::post(state_->control, [s = state_.get()] { s->accept(); });
  std::vector<std::thread> others;
  // The calling thread serves too, so 4 threads start 3 others, and 1 or less starts none.
  for (int i = 1; i < threads; ++i) others.emplace_back([this] { state_->io.run(); });
  state_->io.run();
  for (auto& t : others) t.join();
  return true;
}

void HttpsServer::stop() {
  net::post(state_->control, [s = state_.get()] {
    // A second stop does nothing, so the grace period is not started over. The flag is set before
    // the wait begins, so that sessions finishing an answer close instead of reading another
    // request.
    if (s->stopping.exchange(true)) return;
    beast::error_code ignored;
    s->acceptor.close(ignored);
    s->acceptRetry.cancel();
    s->stopAsked = std::chrono::steady_clock::now();
    s->waitForQuiet();
  });
}

}  // namespace server
