// A sync body of any content, as POST /api/sync receives it: either refused, or a request whose
// every field is within its caps and which applies once: the same request again is a repeat,
// a plain request from before a join is a repeat after it, and the stored form of the account
// reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/id_forms.h"
#include "server/sync_merge.h"
#include "server/sync_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto request = server::parseSyncRequest(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!request) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!server::isPlayerId(request->player) || !server::isDeviceId(request->device) || request->seq < 1 ||
      request->progress.inv.size() > server::kMaxLooks || request->progress.seasons.size() > server::kMaxSeasons) {
    std::abort();
  }
  server::AccountProgress account;
  server::DeviceSequence device;
  if (!server::applySync(account, device, *request) || account.gems != request->delta) std::abort();
  if (server::applySync(account, device, *request)) std::abort();
  // After a join with a token, a plain request without it (one sent before the join) is a repeat.
  if (request->join && !request->joinToken.empty()) {
    server::SyncRequest before = *request;
    before.join = false;
    before.joinToken.clear();
    before.seq = request->seq + 1;
    if (server::applySync(account, device, before)) std::abort();
  }
  if (server::toJson(server::progressFromJson(server::toJson(account))) != server::toJson(account)) std::abort();
  return 0;
}
