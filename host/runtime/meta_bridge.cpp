/*
 * Translates the game's start-up record and hooks into the panel's form, and sends the usage ping.
 * Looks chosen in the panel travel back to the game as bare palettes. The ping goes out directly
 * when the panel has no store writer, otherwise from the writer's continuation.
 */
#include "host/runtime/meta_bridge.h"

#include "meta/model/usage_ping.h"

namespace host {

void MetaBridge::init(race::MetaInit init) {
  meta::MetaInit m;
  m.game = init.game;
  m.title = init.title;
  m.version = init.version;
  for (const race::LookSlot& s : init.slots) m.slots.push_back({s.id, s.name, s.one});
  // A null look reaches the game as nullopt, and an empty hook makes the call do nothing.
  m.apply = [apply = std::move(init.apply)](const std::string& slot, const meta::Look* look) {
    if (!apply) return;
    if (!look) return apply(slot, std::nullopt);
    const meta::Palette& p = look->palette;
    apply(slot, race::LookPalette{p.base, p.deep, p.light, p.accent, p.glow});
  };
  m.onOpen = std::move(init.onOpen);
  m.onClose = std::move(init.onClose);
  panel_.init(std::move(m));
}

void MetaBridge::usagePing(const std::string& gameId) {
  if (!http_) return;
  const meta::UsagePingOptions options{.game = gameId, .baseUrl = serverBase_, .nowMs = clock_.wallMs()};
  platform::StoreWorker* writer = panel_.storeWriter();
  if (!writer) {
    meta::usagePing(store_, *http_, options);
    return;
  }
  // The date is read and written by the store worker; the request goes out from its answer.
  writer->run([http = http_, options, alive = std::weak_ptr<bool>(alive_)](
                  platform::KeyValueStore& kv) -> platform::StoreWorker::Continuation {
    auto request = meta::usagePingRequest(kv, options);
    if (!request) return {};
    // The continuation holds only a weak pointer, so nothing is sent once the bridge is destroyed.
    return [http, alive, request = std::move(*request)]() mutable {
      if (!alive.expired()) http->send(std::move(request), [](const platform::HttpResponse&) {});
    };
  });
}

}  // namespace host
