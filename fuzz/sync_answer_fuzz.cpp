// A sync answer of any content: a reply that does not read as an answer must leave the player's
// record exactly as it was; one that does must merge without breaking the record's invariants.
#include <cstddef>
#include <cstdint>
#include <string>

#include "meta/model/identity.h"
#include "meta/model/meta_sync.h"
#include "platform/store/memory_store.h"

namespace {

class ReplyWith final : public platform::HttpClient {
 public:
  explicit ReplyWith(std::string body) : body_(std::move(body)) {}
  void send(platform::HttpRequest, Callback done) override {
    platform::HttpResponse response;
    response.status = 200;
    response.body = body_;
    done(std::move(response));
  }

 private:
  std::string body_;
};

meta::Look kLook{"winter-kart", "kart", "Winter kart paint", {}, "snowflake", "season", "winter", 350, {}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::MemoryStore kv;
  meta::markKey(kv);
  meta::PlayerStore store(kv, "fuzz");
  store.setCatalogue([](std::string_view id) { return id == kLook.id ? &kLook : nullptr; });
  store.give(meta::Reward::ofGems(95));
  store.s.seasons["winter-2026"] = {12, {0}, {}, meta::Json::object()};
  const meta::PlayerState before = store.s;

  ReplyWith http(text);
  meta::MetaSync sync(kv, http, "https://fuzz.invalid");
  sync.setStore(&store);
  meta::SyncResult result = meta::SyncResult::unknown;
  sync.sync({}, [&](meta::SyncResult r) { result = r; });

  const bool reads = meta::parseSyncAnswer(text).has_value();
  if (reads != (result == meta::SyncResult::ok)) __builtin_trap();
  if (!reads && store.s != before) __builtin_trap();
  if (reads) {
    if (store.s.gems < 0 || store.s.pend != 0 || store.s.seq != 1) __builtin_trap();
    for (const auto& id : store.s.inv)
      if (id != kLook.id) __builtin_trap();
    // What was merged is stored and reads back the same.
    if (meta::parsePlayerState(kv.values.at(store.key)) != store.s) __builtin_trap();
  }
  return 0;
}
