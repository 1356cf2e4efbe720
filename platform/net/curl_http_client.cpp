// The worker thread's loop: take new requests, let curl run every transfer, post the answers;
// at shutdown cancel all but keepalive requests and give those a bounded wait.
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/net/curl_transfer.h"

namespace platform {

namespace {

constexpr int kIdlePollMs = 1000;
// The deadline is checked once per pass, so this shorter wait limits how far a closing client
// overruns it.
constexpr int kClosingPollMs = 50;
constexpr const char* kClosingText = "cancelled: the program is closing";

void initCurlOnce() {
  // Several clients may be created, but curl's global set-up has to run just once, before any
  // handle is made.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The system's certificate bundle (curl's default file) followed by the extra authority, so the
// extra one is trusted beside the system's rather than instead of them.
std::string caBundleWith(const std::string& extraCaFile) {
  if (extraCaFile.empty()) return {};
  std::string bundle;
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (info && info->cainfo) bundle = readFile(info->cainfo);
  // Without this line break, a bundle lacking a final newline would run its last END line into the
  // first BEGIN line of the extra file.
  if (!bundle.empty() && bundle.back() != '\n') bundle += '\n';
  return bundle + readFile(extraCaFile);
}

}  // namespace

// Owns the curl handles and runs on the client's thread. Of its methods only `wake` is called from
// other threads while `run` is active, which curl allows for curl_multi_wakeup.
class CurlHttpClient::Worker {
 public:
  explicit Worker(CurlHttpClient& client)
      : client_(client), caBlob_(caBundleWith(client.options_.extraCaFile)), multi_(curl_multi_init()) {}
  ~Worker() { curl_multi_cleanup(multi_); }

  void wake() { curl_multi_wakeup(multi_); }

  void run() {
    using Clock = std::chrono::steady_clock;
    bool closing = false;
    Clock::time_point deadline;
    for (;;) {
      std::deque<Pending> incoming;
      bool stopping = false;
      {
        std::lock_guard<std::mutex> lock(client_.mutex_);
        // Swapping keeps the lock short: transfers are started and polled without it, so `send`
        // does not wait for the network.
        incoming.swap(client_.incoming_);
        stopping = client_.stopping_;
      }
      // Entered once, on the first pass that sees the stop request, so the deadline is fixed there
      // and later passes do not extend it.
      if (stopping && !closing) {
        closing = true;
        deadline = Clock::now() + std::chrono::milliseconds(static_cast<long long>(client_.options_.shutdownWaitMs));
        cancelWhere([](const CurlTransfer& t) { return !t.keepalive(); });
      }
      for (Pending& p : incoming) {
        if (closing && !p.request.keepalive) {
          client_.deliver(std::move(p.done), CurlTransfer::failure(kClosingText));
        } else {
          start(std::move(p));
        }
      }

      int running = 0;
      curl_multi_perform(multi_, &running);
      collectFinished();

      if (closing) {
        // Only keepalive transfers are left by now, so closing ends as soon as the last one is
        // answered, or at the deadline by cancelling the rest. Either way `transfers_` is empty
        // when the loop ends.
        if (transfers_.empty()) break;
        if (Clock::now() >= deadline) {
          cancelWhere([](const CurlTransfer&) { return true; });
          break;
        }
      }
      // Returns early on socket activity or a wake-up. A wake-up sent just before this call is not
      // lost: curl then makes the poll return at once.
      curl_multi_poll(multi_, nullptr, 0, closing ? kClosingPollMs : kIdlePollMs, nullptr);
    }
  }

 private:
  void start(Pending p) {
    auto transfer =
        std::make_unique<CurlTransfer>(std::move(p.request), std::move(p.done), client_.options_.userAgent, caBlob_);
    CURL* easy = transfer->handle();
    if (!easy || curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      // Covers both a handle that could not be made and one that curl would not add; the request
      // is still answered, through the queue.
      client_.deliver(transfer->takeCallback(), transfer->finish(CURLE_FAILED_INIT));
      return;
    }
    transfers_.emplace(easy, std::move(transfer));
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = transfers_.find(msg->easy_handle);
      if (it == transfers_.end()) continue;
      // The message belongs to curl and does not survive removal of the handle, so the result is
      // copied out first.
      const CURLcode result = msg->data.result;
      curl_multi_remove_handle(multi_, it->first);
      client_.deliver(it->second->takeCallback(), it->second->finish(result));
      // Erasing destroys the transfer and its easy handle, which must already be detached from the
      // multi handle.
      transfers_.erase(it);
    }
  }

  template <typename Predicate>
  void cancelWhere(Predicate shouldCancel) {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
      if (!shouldCancel(*it->second)) {
        ++it;
        continue;
      }
      curl_multi_remove_handle(multi_, it->first);
      client_.deliver(it->second->takeCallback(), CurlTransfer::failure(kClosingText));
      it = transfers_.erase(it);
    }
  }

  CurlHttpClient& client_;
  std::string caBlob_;
  CURLM* multi_;
  // Keyed by easy handle, since that is what a completion message from curl names.
  std::map<CURL*, std::unique_ptr<CurlTransfer>> transfers_;
};

CurlHttpClient::CurlHttpClient(TaskQueue& queue, CurlHttpClientOptions options)
    : queue_(queue), options_(std::move(options)) {
  initCurlOnce();
  // The worker object must exist before the thread that runs it starts.
  worker_ = std::make_unique<Worker>(*this);
  thread_ = std::thread([this] { worker_->run(); });
}

CurlHttpClient::~CurlHttpClient() { shutdown(); }

void CurlHttpClient::send(HttpRequest request, Callback done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopped_) {
      // Checking `stopped_` and queueing under one lock means a request is either in the queue
      // when `shutdown` empties it or answered directly below.
      incoming_.push_back({std::move(request), std::move(done)});
      worker_->wake();
      return;
    }
  }
  deliver(std::move(done), CurlTransfer::failure(kClosingText));
}

void CurlHttpClient::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_) return;
    stopping_ = true;
    worker_->wake();
  }
  // The join happens without the mutex, because the worker locks it on every pass and would
  // otherwise never finish.
  if (thread_.joinable()) thread_.join();
  std::deque<Pending> late;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    // Until `stopped_` is set, `send` still queues requests; those that arrived after the worker's
    // last look are collected here and answered as cancelled.
    late.swap(incoming_);
  }
  for (Pending& p : late) deliver(std::move(p.done), CurlTransfer::failure(kClosingText));
}

void CurlHttpClient::deliver(Callback done, HttpResponse response) {
  if (!done) return;
  queue_.post([done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); });
}

}  // namespace platform
