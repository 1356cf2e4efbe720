/*
 * Copies the game's init record field by field into the panel's own type, wrapping one callback
 * and moving the other two, so neither side needs the other's types. The ping borrows the store,
 * address and clock given at construction.
 */
#include "host/meta_bridge.h"

#include "meta/model/usage_ping.h"

namespace host {

void MetaBridge::init(race::MetaInit init) {
  meta::MetaInit m;
  m.game = init.game;
  m.title = init.title;
  m.version = init.version;
  for (const race::LookSlot& s : init.slots) m.slots.push_back({s.id, s.name, s.one});
  // An empty game callback makes a look change do nothing; a null look reaches the game as
  // nullopt.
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
  meta::usagePing(store_, *http_, {.game = gameId, .baseUrl = serverBase_, .nowMs = clock_.wallMs()});
}

}  // namespace host
