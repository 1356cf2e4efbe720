/*
 * Uploads and fetches ghost texts over HTTP for a player with a key and a well-formed id. The
 * other methods ask online() first and do nothing over the network when it says no. Exceptions
 * while reading the id become false, an empty code or a skipped upload; fetch reports its failures
 * as nullopt.
 */
#include "host/ghost_exchange.h"

#include <nlohmann/json.hpp>

#include "meta/model/identity.h"
#include "platform/net/bounded_json.h"
#include "race/ghost_code.h"
#include "race/ghost_codec.h"

namespace host {

bool GhostExchange::online() {
  if (!http_) return false;
  try {
    return meta::hasKey(store_) && meta::isPlayerId(meta::playerId(store_));
  } catch (const std::exception&) {
    return false;
  }
}

std::string GhostExchange::myCode() {
  if (!online()) return {};
  try {
    return race::printGhostCode(race::ghostCodeOf(meta::playerId(store_)));
  } catch (const std::exception&) {
    return {};
  }
}

void GhostExchange::upload(const std::string& circuit, const std::string& ghostText) {
  if (!online()) return;
  std::string player;
  try {
    player = meta::playerId(store_);
  } catch (const std::exception&) {
    return;
  }
  platform::HttpRequest request;
  request.method = "POST";
  request.url = serverBase_ + "/api/ghost";
  request.headers = {{"Content-Type", "application/json"}};
  request.body = nlohmann::json{{"g", game_}, {"p", player}, {"c", circuit}, {"t", ghostText}}.dump();
  request.maxBytes = 4096;
  // The reply is ignored, so a failed upload is neither reported nor retried here.
  http_->send(std::move(request), [](const platform::HttpResponse&) {});
}

void GhostExchange::fetch(const std::string& code, const std::string& circuit, Fetched done) {
  const auto canonical = race::parseGhostCode(code);
  if (!online() || !canonical) {
    // On this path done runs before fetch returns; otherwise the response callback calls it.
    done(std::nullopt);
    return;
  }
  platform::HttpRequest request;
  request.url = serverBase_ + "/api/ghost/" + game_ + "/" + *canonical + "/" + circuit;
  request.noCache = true;
  // The extra 1024 bytes leave room for the JSON around the text; the parser below gets the same
  // limit.
  request.maxBytes = race::kMaxGhostText + 1024;
  http_->send(std::move(request), [done = std::move(done)](const platform::HttpResponse& response) {
    if (!response.ok()) return done(std::nullopt);
    const auto json = platform::parseBoundedJson(response.body, race::kMaxGhostText + 1024, 2);
    if (!json || !json->is_object()) return done(std::nullopt);
    const auto t = json->find("t");
    // A reply such as {"t": 5} gives nullopt, because only a string is accepted.
    if (t == json->end() || !t->is_string()) return done(std::nullopt);
    done(t->get<std::string>());
  });
}

}  // namespace host
