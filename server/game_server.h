// The game server's HTTPS routes on cpp-httplib:
//   POST /api/sync                     account sync (400 bad body, 404 join of an unknown player)
//   POST /api/hello                    daily usage ping, counted per UTC day (204)
//   POST /api/ghost                    a player's best run of a circuit (400 bad body or ghost)
//   GET  /api/ghost/<game>/<code>/<c>  the ghost kept under a ghost code for a circuit (404 none)
//   GET  /seasons.json                 the calendar file (no-store)
//   GET  /updates/skidlark/<file>      the update manifest and the packages beside it
//   GET  /skidlark/                    the game's page (from the page folder or built in)
// Nothing is kept between requests except in the store.
#pragma once

#include <memory>

#include "server/server_options.h"
#include "server/server_store.h"

namespace httplib {
class SSLServer;
}

namespace server {

class GameServer {
 public:
  // The options and store must outlive the server.
  GameServer(const ServerOptions& options, ServerStore& store);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // False when the certificate or key could not be loaded.
  bool valid() const;
  // Binds the address and port (a free one for port 0); the port bound, or -1.
  int bind();
  // Serves until `stop`; false when serving failed.
  bool listen();
  // From any thread.
  void stop();

 private:
  void addRoutes();

  const ServerOptions& options_;
  ServerStore& store_;
  std::unique_ptr<httplib::SSLServer> http_;
};

}  // namespace server
