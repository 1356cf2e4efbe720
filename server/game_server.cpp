// Wiring of routes, transport and log from the options.
#include "server/game_server.h"

namespace server {

namespace {

// An empty path logs to stderr; otherwise the file is opened for appending, so a restart keeps the
// earlier lines. A failed open gives null, which `valid` reports as false.
std::FILE* openLog(const std::filesystem::path& file) {
  if (file.empty()) return stderr;
  return std::fopen(file.string().c_str(), "a");
}

HttpsLimits limitsFrom(const ServerOptions& o) {
  HttpsLimits l;
  l.requestTime = std::chrono::milliseconds(o.requestMilliseconds);
  l.connectionsPerAddress = static_cast<std::size_t>(o.connectionsPerAddress);
  l.addressRate = o.addressRate;
  l.addressBurst = o.addressBurst;
  l.proxyProtocol = o.proxyProtocol;
  return l;
}

}  // namespace

// Members are built in declaration order: the log needs `logFile_`, and the routes need the log.
// `https_` comes last because its handler calls `routes_`, and so it is destroyed first.
GameServer::GameServer(const ServerOptions& options, ServerStore& store)
    : options_(options),
      logFile_(openLog(options.logFile)),
      log_(logFile_),
      routes_(options, store, log_),
      https_(
          options.certFile, options.keyFile, limitsFrom(options),
          [this](HttpRequest&& request, const HttpReply& later) { return routes_.answer(std::move(request), later); },
          log_) {}

GameServer::~GameServer() {
  // The syncs still waiting are committed before the transport their answers go through ends.
  routes_.stop();
  if (logFile_ && logFile_ != stderr) std::fclose(logFile_);
}

bool GameServer::valid() const { return logFile_ && https_.valid(); }

int GameServer::bind() { return https_.bind(options_.address, options_.port); }

bool GameServer::listen() {
  const bool served = https_.run(options_.threads);
  // Runs after the transport's threads have ended. The destructor calls it again, so
  // `GameRoutes::stop` has to bear a second call.
  routes_.stop();
  return served;
}

void GameServer::stop() { https_.stop(); }

}  // namespace server
