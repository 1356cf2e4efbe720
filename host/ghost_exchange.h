// The game's ghost requests to the game server, for a player with a key: the ghost of each new
// best goes up under the player id (POST /api/ghost), and a friend's ghost of a circuit comes
// down by the friend's ghost code (GET /api/ghost/<game>/<code>/<circuit>). Failures are
// swallowed: offline play is as before, and a friend's ghost that cannot be had is simply absent.
#pragma once

#include <string>

#include "platform/net/http_client.h"
#include "platform/store/kv_store.h"
#include "race/game_hooks.h"

namespace host {

class GhostExchange final : public race::GameGhosts {
 public:
  // `http` may be null (nothing travels).
  GhostExchange(platform::KeyValueStore& store, platform::HttpClient* http, std::string serverBase, std::string game)
      : store_(store), http_(http), serverBase_(std::move(serverBase)), game_(std::move(game)) {}

  bool online() override;
  std::string myCode() override;
  void upload(const std::string& circuit, const std::string& ghostText) override;
  void fetch(const std::string& code, const std::string& circuit, Fetched done) override;

 private:
  platform::KeyValueStore& store_;
  platform::HttpClient* http_;
  std::string serverBase_;
  std::string game_;
};

}  // namespace host
