// The game server: its routes (server/game_routes.h) served over the HTTPS transport
// (server/https_server.h) with the limits the options set, logging to the options' log file.
#pragma once

#include <cstdio>
#include <memory>

#include "server/game_routes.h"
#include "server/https_server.h"
#include "server/server_log.h"
#include "server/server_options.h"
#include "server/server_store.h"

namespace server {

class GameServer {
 public:
  // The options and store must outlive the server.
  GameServer(const ServerOptions& options, ServerStore& store);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // False when the certificate or key could not be loaded, or the log file not opened.
  bool valid() const;
  // Binds the address and port (a free one for port 0); the port bound, or -1.
  int bind();
  // Serves until `stop`; false when serving failed.
  bool listen();
  // From any thread.
  void stop();

  ServerLog& log() { return log_; }

 private:
  const ServerOptions& options_;
  std::FILE* logFile_;
  ServerLog log_;
  GameRoutes routes_;
  HttpsServer https_;
};

}  // namespace server
