// The game server's routes, matched exactly (no patterns):
//   POST /api/sync                     account sync (400 bad body, 404 join of an unknown player,
//                                      429 too many for one player, 503 storage unavailable)
//   POST /api/hello                    daily usage ping, counted per UTC day (204)
//   POST /api/ghost                    a player's best run of a circuit (400 bad body or ghost)
//   GET  /api/ghost/<game>/<code>/<c>  the ghost kept under a ghost code for a circuit (404 none)
//   GET  /seasons.json                 the calendar file (no-store)
//   GET  /updates/skidlark/<file>      the update manifest and the packages beside it
//   GET  /skidlark/                    the game's page (from the page folder or built in)
// A known path asked with another method is 405; anything else is 404. Nothing is kept between
// requests except in the store, and the calendar's bytes (read again when the file changes).
// Syncs are committed in batches (server/sync_batcher.h) and answered once their batch is durable.
#pragma once

#include <optional>

#include "server/cached_file.h"
#include "server/http_exchange.h"
#include "server/request_limits.h"
#include "server/server_log.h"
#include "server/server_options.h"
#include "server/server_store.h"
#include "server/sync_batcher.h"

namespace server {

class GameRoutes {
 public:
  // All must outlive the routes.
  GameRoutes(const ServerOptions& options, ServerStore& store, ServerLog& log);

  // Thread-safe: any number of requests at once. The answer, or nothing when it comes later
  // through `later` (a sync, once its batch has committed).
  std::optional<HttpAnswer> answer(HttpRequest&& request, const HttpReply& later);
  // Commits the syncs still waiting and stops taking new ones.
  void stop();

 private:
  std::optional<HttpAnswer> sync(const HttpRequest& request, const HttpReply& later);
  HttpAnswer syncAnswer(const SyncResult& result);
  HttpAnswer calendar();
  HttpAnswer hello(const HttpRequest& request);
  HttpAnswer putGhost(const HttpRequest& request);
  HttpAnswer ghost(std::string_view address);
  HttpAnswer page(const std::string& name) const;
  HttpAnswer storeFailure(const char* what, const std::exception& e);

  const ServerOptions& options_;
  ServerStore& store_;
  ServerLog& log_;
  RateLimiter playerRate_;
  CachedFile calendar_;
  SyncBatcher batcher_;
};

}  // namespace server
