// Reads the answer of /api/sync. Strict on purpose: anything that is not exactly the expected
// shape is treated as no answer, and the player's record stays as it was.
#include "meta/model/sync_answer.h"

#include "platform/net/bounded_json.h"
#include "platform/net/sync_limits.h"

namespace meta {
namespace {

constexpr std::size_t kMaxAnswerIds = platform::kMaxSyncLooks;

// Present and not null: JSON null in an optional field counts as absent.
const Json* optionalField(const Json& record, const char* name) {
  const auto it = record.find(name);
  return it == record.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

std::optional<SyncAnswer> parseSyncAnswer(const std::string& text) {
  const auto parsed = platform::parseBoundedJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json* gems = optionalField(*parsed, "gems");
  const Json* inv = optionalField(*parsed, "inv");
  if (!gems || !inv) return std::nullopt;

  SyncAnswer answer;
  const auto balance = readAmount(*gems);
  if (!balance || !inv->is_array() || inv->size() > kMaxAnswerIds) return std::nullopt;
  answer.gems = *balance;
  for (const auto& id : *inv) {
    if (!id.is_string()) return std::nullopt;
    answer.inv.push_back(id.get<std::string>());
  }
  if (const Json* seasons = optionalField(*parsed, "seasons")) {
    answer.seasons = readSeasons(*seasons, false);
    if (!answer.seasons) return std::nullopt;
  }
  if (const Json* daily = optionalField(*parsed, "daily")) {
    answer.daily = readDaily(*daily, false);
    if (!answer.daily) return std::nullopt;
  }
  return answer;
}

}  // namespace meta
