// The game's HttpClient: libcurl's multi interface driven by one worker thread, which also loads
// the library (curl_api.h).
//
// `send` hands the request to the worker and returns at once; the worker runs every transfer
// side by side and posts each Response to the TaskQueue, so callbacks run on the interface
// thread. `shutdown` (when the window closes) cancels everything except requests marked
// keepalive, which get a bounded wait to finish. Every request is answered exactly once: a
// cancelled one, or one sent after shutdown, gets status 0 and an error text.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/app/task_queue.h"
#include "platform/net/http_client.h"

namespace platform {

struct CurlHttpClientOptions {
  // A PEM file of certificate authorities trusted in addition to the system's store. Only test
  // builds set it; verification itself can never be turned off.
  std::string extraCaFile;
  std::string userAgent;
  // How long keepalive requests may run on after `shutdown` is called.
  double shutdownWaitMs = 3000;
};

class CurlHttpClient final : public HttpClient {
 public:
  // The queue must outlive the client.
  explicit CurlHttpClient(TaskQueue& queue, CurlHttpClientOptions options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void send(HttpRequest request, Callback done) override;
  // Blocks for at most about `shutdownWaitMs`. Safe to call twice; later sends are cancelled.
  void shutdown();

 private:
  struct Pending {
    HttpRequest request;
    Callback done;
  };
  class Worker;

  void work();
  void deliver(Callback done, HttpResponse response);

  TaskQueue& queue_;
  CurlHttpClientOptions options_;
  std::mutex mutex_;
  std::deque<Pending> incoming_;
  bool stopping_ = false;
  bool stopped_ = false;
  bool unavailable_ = false;  // libcurl could not be loaded
  Worker* worker_ = nullptr;  // while the worker thread runs transfers
  std::thread thread_;
};

}  // namespace platform
