// The server's access and error log: one line per request (address, method, path, status,
// bytes, time) and one per fault. Request bodies are never written, paths are cut short and
// stripped of control characters, and a player id appears only as its first characters.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class ServerLog {
 public:
  // Writes to `out` (not owned), or nowhere when it is null.
  explicit ServerLog(std::FILE* out) : out_(out) {}

  void access(std::string_view address, std::string_view method, std::string_view path, int status, std::size_t bytes,
              double milliseconds);
  void error(std::string_view what);

 private:
  void line(const std::string& text);

  std::FILE* out_;
  std::mutex mutex_;
};

// A player id as the log may show it: the prefix and four characters, then "...".
std::string redactedPlayer(std::string_view id);
// Text from a request made safe for one log line: printable ASCII only, at most `limit` bytes.
std::string loggable(std::string_view text, std::size_t limit = 96);

}  // namespace server
