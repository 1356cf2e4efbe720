// One HTTPS request as a libcurl easy handle: its options, the reply collected so far, and the
// Response it turns into when curl is done with it. Lives on the network worker thread only.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "platform/net/curl_api.h"
#include "platform/net/http_client.h"

namespace platform {

class CurlTransfer {
 public:
  // `caBlob`: PEM certificates to trust instead of curl's default file (empty: the default).
  CurlTransfer(const CurlApi& curl, HttpRequest request, HttpClient::Callback done, const std::string& userAgent,
               const std::string& caBlob);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // The easy handle, or null when curl could not make one (then `finish` reports the failure).
  CURL* handle() const { return easy_; }
  bool keepalive() const { return request_.keepalive; }

  // The answer for a transfer that curl completed with `result`.
  HttpResponse finish(CURLcode result);
  // The answer for a transfer that never ran or was stopped: status 0 and the reason.
  static HttpResponse failure(std::string reason);

  HttpClient::Callback takeCallback() { return std::move(done_); }

 private:
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
  void configure(const std::string& userAgent, const std::string& caBlob);

  const CurlApi& curl_;
  HttpRequest request_;
  HttpClient::Callback done_;
  HttpResponse response_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  bool tooLarge_ = false;
  bool redirecting_ = false;     // the reply whose headers are arriving is a redirect (3xx)
  std::string refusedRedirect_;  // where a redirect off the origin wanted to go

  char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform
