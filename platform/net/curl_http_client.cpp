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

#include "platform/net/curl_api.h"
#include "platform/net/curl_transfer.h"

namespace platform {

namespace {

// Longest wait when nothing happens. Socket activity and `wake` both end the poll early, so a new
// request does not sit out this second.
constexpr int kIdlePollMs = 1000;
// No socket announces the deadline, so the loop has to come round and look at the clock. With a
// 3000 ms wait, the cut-off falls at roughly 3050 ms at the latest.
constexpr int kClosingPollMs = 50;
constexpr const char* kClosingText = "cancelled: the program is closing";
constexpr const char* kUnavailableText = "no network: the HTTPS library (libcurl) could not be loaded";

// A file that cannot be opened reads as an empty string, so it adds nothing to the bundle.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The system's certificate bundle (curl's default file) followed by the extra authority, so the
// extra one is trusted beside the system's rather than instead of them.
std::string caBundleWith(const CurlApi& curl, const std::string& extraCaFile) {
  // With an empty result `CurlTransfer` leaves curl's default certificates in place.
  if (extraCaFile.empty()) return {};
  std::string bundle;
  const curl_version_info_data* info = curl.version_info(CURLVERSION_NOW);
  if (info && info->cainfo) bundle = readFile(info->cainfo);
  // Keeps the last END line of one file and the first BEGIN line of the next from joining into one
  // line, which would break the PEM text there.
  if (!bundle.empty() && bundle.back() != '\n') bundle += '\n';
  return bundle + readFile(extraCaFile);
}

}  // namespace

class CurlHttpClient::Worker {
 public:
  Worker(CurlHttpClient& client, const CurlApi& curl)
      : client_(client),
        curl_(curl),
        caBlob_(caBundleWith(curl, client.options_.extraCaFile)),
        multi_(curl.multi_init()) {}
  ~Worker() { curl_.multi_cleanup(multi_); }

  // Called from other threads, under the client's mutex. A wakeup sent while no poll is waiting
  // makes the next one return at once, so a request queued after the swap in `run` is still picked
  // up promptly.
  void wake() { curl_.multi_wakeup(multi_); }

  void run() {
    using Clock = std::chrono::steady_clock;
    bool closing = false;
    Clock::time_point deadline;
    for (;;) {
      std::deque<Pending> incoming;
      bool stopping = false;
      {
        // The lock covers just the swap and the flag, so `send` is not held up while transfers
        // run.
        std::lock_guard<std::mutex> lock(client_.mutex_);
        incoming.swap(client_.incoming_);
        stopping = client_.stopping_;
      }
      // `closing` makes this happen once; otherwise each round would push the deadline further
      // away.
      if (stopping && !closing) {
        closing = true;
        deadline = Clock::now() + std::chrono::milliseconds(static_cast<long long>(client_.options_.shutdownWaitMs));
        cancelWhere([](const CurlTransfer& t) { return !t.keepalive(); });
      }
      for (Pending& p : incoming) {
        // A keepalive request that arrives during closing still starts, but shares the deadline
        // already set.
        if (closing && !p.request.keepalive) {
          client_.deliver(std::move(p.done), CurlTransfer::failure(kClosingText));
        } else {
          start(std::move(p));
        }
      }

      int running = 0;
      // Comes before the poll so that handles just added open their connections and give the poll
      // sockets to wait on.
      curl_.multi_perform(multi_, &running);
      collectFinished();

      if (closing) {
        if (transfers_.empty()) break;
        if (Clock::now() >= deadline) {
          // Answers what is left and empties the map, so no easy handle is still attached when the
          // destructor cleans up `multi_`.
          cancelWhere([](const CurlTransfer&) { return true; });
          break;
        }
      }
      curl_.multi_poll(multi_, nullptr, 0, closing ? kClosingPollMs : kIdlePollMs, nullptr);
    }
  }

 private:
  void start(Pending p) {
    auto transfer = std::make_unique<CurlTransfer>(curl_, std::move(p.request), std::move(p.done),
                                                   client_.options_.userAgent, caBlob_);
    CURL* easy = transfer->handle();
    // A handle that never joined `multi_` would produce no DONE message, so its request is
    // answered here.
    if (!easy || curl_.multi_add_handle(multi_, easy) != CURLM_OK) {
      client_.deliver(transfer->takeCallback(), transfer->finish(CURLE_FAILED_INIT));
      return;
    }
    // The map owns the transfer through a pointer, so the object keeps the address that curl holds
    // for its callbacks.
    transfers_.emplace(easy, std::move(transfer));
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_.multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = transfers_.find(msg->easy_handle);
      if (it == transfers_.end()) continue;
      // Copied first, because `msg` is no longer valid once its handle is removed.
      const CURLcode result = msg->data.result;
      // Has to precede the erase, which destroys the transfer and with it the easy handle.
      curl_.multi_remove_handle(multi_, it->first);
      client_.deliver(it->second->takeCallback(), it->second->finish(result));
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
      curl_.multi_remove_handle(multi_, it->first);
      client_.deliver(it->second->takeCallback(), CurlTransfer::failure(kClosingText));
      it = transfers_.erase(it);
    }
  }

  CurlHttpClient& client_;
  const CurlApi& curl_;
  std::string caBlob_;
  CURLM* multi_;
  std::map<CURL*, std::unique_ptr<CurlTransfer>> transfers_;
};

CurlHttpClient::CurlHttpClient(TaskQueue& queue, CurlHttpClientOptions options)
    : queue_(queue), options_(std::move(options)) {
  // Started last, since `work` uses the other members straight away.
  thread_ = std::thread([this] { work(); });
}

// The worker thread loads libcurl itself (see curl_api.h); requests sent meanwhile wait in
// `incoming_` for the first round of `Worker::run`. Without the library every request fails.
void CurlHttpClient::work() {
  const CurlApi* curl = curlApi();
  std::unique_ptr<Worker> worker;
  if (curl) worker = std::make_unique<Worker>(*this, *curl);
  std::deque<Pending> refused;
  {
    // Setting the flag and emptying the queue under one lock means a request is either refused
    // below or sees `unavailable_` in `send`.
    std::lock_guard<std::mutex> lock(mutex_);
    worker_ = worker.get();
    unavailable_ = !worker;
    if (unavailable_) refused.swap(incoming_);
  }
  for (Pending& p : refused) deliver(std::move(p.done), CurlTransfer::failure(kUnavailableText));
  if (!worker) return;
  worker->run();
  // Declared after `worker`, so the lock is released before the Worker is destroyed. By then
  // `worker_` is null, and neither `send` nor `shutdown` can wake a dead object.
  std::lock_guard<std::mutex> lock(mutex_);
  worker_ = nullptr;
}

CurlHttpClient::~CurlHttpClient() { shutdown(); }

void CurlHttpClient::send(HttpRequest request, Callback done) {
  bool unavailable = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    unavailable = unavailable_;
    if (!stopped_ && !unavailable) {
      incoming_.push_back({std::move(request), std::move(done)});
      if (worker_) worker_->wake();
      return;
    }
  }
  deliver(std::move(done), CurlTransfer::failure(unavailable ? kUnavailableText : kClosingText));
}

void CurlHttpClient::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_) return;
    stopping_ = true;
    if (worker_) worker_->wake();
  }
  if (thread_.joinable()) thread_.join();
  // Holds requests queued after the loop's last swap but before `stopped_` was set; the worker has
  // ended and would not answer them.
  std::deque<Pending> late;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    late.swap(incoming_);
  }
  for (Pending& p : late) deliver(std::move(p.done), CurlTransfer::failure(kClosingText));
}

// Posting means the callback does not run inside the caller, even for a request refused in `send`.
// An empty callback is dropped.
void CurlHttpClient::deliver(Callback done, HttpResponse response) {
  if (!done) return;
  queue_.post([done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); });
}

}  // namespace platform
