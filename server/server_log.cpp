// Log lines with a UTC time stamp, written whole under a lock and flushed, so lines of
// concurrent requests never interleave and nothing is lost when the process is killed.
#include "server/server_log.h"

#include <ctime>

namespace server {

namespace {

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace

std::string loggable(std::string_view text, std::size_t limit) {
  std::string out;
  for (char c : text.substr(0, limit)) out += (c >= 0x21 && c <= 0x7e) ? c : '?';
  if (text.size() > limit) out += "...";
  return out;
}

std::string redactedPlayer(std::string_view id) { return loggable(id.substr(0, 7), 7) + "..."; }

void ServerLog::access(std::string_view address, std::string_view method, std::string_view path, int status,
                       std::size_t bytes, double milliseconds) {
  char figures[64];
  std::snprintf(figures, sizeof figures, " %d %zu %.1fms", status, bytes, milliseconds);
  line(timeStamp() + " " + loggable(address, 64) + " " + loggable(method, 16) + " " + loggable(path) + figures);
}

void ServerLog::error(std::string_view what) {
  // One fault, one line: a database's message may span several.
  std::string text(what.substr(0, 512));
  for (char& c : text) c = (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  line(timeStamp() + " error: " + text);
}

void ServerLog::line(const std::string& text) {
  if (!out_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  std::fputs(text.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace server
