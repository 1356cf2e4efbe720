// Easy-handle set-up for one request: verification always on, https only (also for redirects),
// redirects only on the request's own origin, time limits and the reply size cap from the request.
#include "platform/net/curl_transfer.h"

#include <algorithm>
#include <cctype>

#include "platform/net/redirect_rule.h"

namespace platform {

namespace {

// A sixth redirect ends the transfer with an error, which `finish` reports.
constexpr long kMaxRedirects = 5;

// Strips the blank after a header's colon and the line ending: " abc\r\n" gives begin 1 and end 4,
// so "abc". The casts matter because `isspace` is undefined for negative char values.
std::string trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string tooLargeText(std::size_t maxBytes) { return "reply larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

// The request is moved into the member before `configure` runs, so the pointers handed to curl
// refer to storage that lives as long as the handle.
CurlTransfer::CurlTransfer(const CurlApi& curl, HttpRequest request, HttpClient::Callback done,
                           const std::string& userAgent, const std::string& caBlob)
    : curl_(curl), request_(std::move(request)), done_(std::move(done)), easy_(curl.easy_init()) {
  if (easy_) configure(userAgent, caBlob);
}

CurlTransfer::~CurlTransfer() {
  // The handle goes first because it still points at the header list. Freeing a null list is
  // harmless.
  if (easy_) curl_.easy_cleanup(easy_);
  curl_.slist_free_all(headerList_);
}

// `easy_setopt` is variadic and reads a type fixed by the option, so numbers must be passed as
// exactly `long` or `curl_off_t`; a plain int could be misread.
void CurlTransfer::configure(const std::string& userAgent, const std::string& caBlob) {
  curl_.easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
  curl_.easy_setopt(easy_, CURLOPT_PRIVATE, this);
  // curl writes into this member while the transfer runs, and `finish` prefers its text to the
  // generic one.
  curl_.easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
  // Keeps curl from using signals for timeouts, which is unsafe in a process with several threads.
  curl_.easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  // Only https, for the first address and for every redirect.
  curl_.easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https");
  curl_.easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_.easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_.easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_.easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to name the host being contacted.
  curl_.easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef _WIN32
  // The system certificate store (Schannel uses it anyway; an OpenSSL-backed curl needs this).
  curl_.easy_setopt(easy_, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif
  if (!caBlob.empty()) {
    // curl takes its own copy of the bytes, so the string is neither modified nor needed
    // afterwards.
    curl_blob blob{const_cast<char*>(caBlob.data()), caBlob.size(), CURL_BLOB_COPY};
    curl_.easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &blob);
  }
  // To curl 0 means its default connect limit, and for the total no limit at all. The floor of 1
  // ms prevents that: 0.4 would otherwise be cut to 0.
  curl_.easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1.0, request_.connectTimeoutMs)));
  curl_.easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, request_.totalTimeoutMs)));
  // The cap is checked on the decoded bytes as they arrive; curl also refuses early when the
  // announced length is already too large.
  curl_.easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBytes));
  curl_.easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
  curl_.easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
  curl_.easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_.easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
  curl_.easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  if (!userAgent.empty()) curl_.easy_setopt(easy_, CURLOPT_USERAGENT, userAgent.c_str());

  if (request_.method == "GET") {
    curl_.easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  } else if (request_.method == "HEAD") {
    curl_.easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else {
    // Replaces just the method word; the POST options below still supply the body, as for a PUT.
    if (request_.method != "POST") curl_.easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
    // Given explicitly so that a body containing zero bytes is sent whole. curl does not copy the
    // data, so `request_.body` must stay unchanged until the transfer ends.
    curl_.easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
    curl_.easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
  }

  for (const auto& [name, value] : request_.headers) {
    // curl copies the text, so the temporary string may go; the returned pointer is the list's
    // head.
    headerList_ = curl_.slist_append(headerList_, (name + ": " + value).c_str());
  }
  if (request_.noCache) {
    headerList_ = curl_.slist_append(headerList_, "Cache-Control: no-cache");
    headerList_ = curl_.slist_append(headerList_, "Pragma: no-cache");
  }
  // No "100 Continue" round trip before a body.
  headerList_ = curl_.slist_append(headerList_, "Expect:");
  curl_.easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<CurlTransfer*>(self);
  const std::size_t n = size * count;
  // Reaching the cap exactly is allowed. With a cap of 1,048,576 and 1,048,000 bytes held, a piece
  // of 576 fits and one of 577 is refused whole.
  if (t.response_.body.size() + n > t.request_.maxBytes) {
    t.tooLarge_ = true;
    return 0;  // anything short of `n` aborts the transfer
  }
  t.response_.body.append(data, n);
  return n;
}

// curl calls this once per header line, status lines included. The blank line that ends the
// headers has no colon and passes through.
std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<CurlTransfer*>(self);
  const std::size_t n = size * count;
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    t.response_.headers.clear();  // a new reply after a redirect: keep only the final one's
    const std::size_t space = line.find(' ');
    // In "HTTP/1.1 302 Found" the space is at 8 and the character at 9 is '3', so a redirect.
    t.redirecting_ = space != std::string_view::npos && line.size() > space + 1 && line[space + 1] == '3';
    return n;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  std::string name = trim(line.substr(0, colon));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string value = trim(line.substr(colon + 1));
  // Compared with the first address, so a chain of redirects cannot drift away step by step. A
  // Location header on a reply that is not 3xx is kept like any other.
  if (t.redirecting_ && name == "location" && !staysOnOrigin(t.request_.url, value)) {
    t.refusedRedirect_ = std::move(value);
    return 0;  // stops the transfer before curl follows it
  }
  t.response_.headers.emplace_back(std::move(name), std::move(value));
  return n;
}

// Call once, as success moves the reply out. The size and redirect checks come first because curl
// reports those aborts as a mere write error.
HttpResponse CurlTransfer::finish(CURLcode result) {
  if (!easy_) return failure("could not start the request");
  if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) return failure(tooLargeText(request_.maxBytes));
  if (!refusedRedirect_.empty()) return failure("refused a redirect off the server's origin to " + refusedRedirect_);
  if (result != CURLE_OK) {
    std::string reason = errorText_[0] ? std::string(errorText_) : curl_.easy_strerror(result);
    if (result == CURLE_UNSUPPORTED_PROTOCOL) reason = "refused a non-https address: " + reason;
    return failure(std::move(reason));
  }
  long status = 0;
  curl_.easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  // A 404 is a completed transfer too: `error` stays empty and `ok()` is false because of the
  // status.
  response_.status = static_cast<int>(status);
  return std::move(response_);
}

HttpResponse CurlTransfer::failure(std::string reason) {
  HttpResponse response;
  // The text must not be empty, since an empty `error` marks a completed transfer.
  response.error = reason.empty() ? "request failed" : std::move(reason);
  return response;
}

}  // namespace platform
