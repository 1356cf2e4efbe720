/*
 * Turns the body of a ghost upload into a checked `GhostUpload`, refusing at the first field that
 * fails and naming it in `error`. The ghost is decoded only to prove it parses and to get its
 * time; the text is passed on as sent.
 */
#include "server/ghost_request.h"

#include <cmath>

#include "platform/net/bounded_json.h"
#include "race/ghost_code.h"
#include "race/ghost_codec.h"
#include "server/id_forms.h"

namespace server {

namespace {

// The pointer refers into `json`, so it is valid no longer than that object. A missing key and a
// value that is not a string both give null.
const std::string* textField(const nlohmann::ordered_json& json, const char* key) {
  const auto it = json.find(key);
  return it != json.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

std::optional<GhostUpload> parseGhostUpload(std::string_view body, std::string& error) {
  const auto json = platform::parseBoundedJson(body, kMaxGhostUploadBytes, 1);
  if (!json || !json->is_object()) {
    error = "expected a JSON object";
    return std::nullopt;
  }
  const std::string* game = textField(*json, "g");
  const std::string* player = textField(*json, "p");
  const std::string* circuit = textField(*json, "c");
  const std::string* ghost = textField(*json, "t");
  if (!game || !isShortId(*game, 32)) return error = "bad game id", std::nullopt;
  if (!player || !isPlayerId(*player)) return error = "bad player id", std::nullopt;
  if (!circuit || !isShortId(*circuit, kMaxCircuitIdLength)) return error = "bad circuit id", std::nullopt;
  if (!ghost) return error = "no ghost", std::nullopt;
  race::GhostFault fault = race::GhostFault::none;
  const auto parsed = race::decodeGhost(*ghost, &fault);
  if (!parsed) return error = std::string("ghost refused: ") + race::ghostFaultName(fault), std::nullopt;
  // Seconds become whole milliseconds by rounding, so 61.234 gives 61234 even if the product lands
  // just below it.
  return GhostUpload{*game, *player, race::ghostCodeOf(*player), *circuit, std::llround(parsed->time * 1000.0), *ghost};
}

}  // namespace server
