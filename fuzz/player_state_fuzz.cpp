// A stored player record of any content: loading it must not crash, what it loads must write
// back and read again unchanged, and the store's operations must work on it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "meta/model/player_store.h"
#include "meta/model/reward_track.h"
#include "platform/store/memory_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const meta::PlayerState state = meta::parsePlayerState(text);
  const std::string written = meta::dumpJson(meta::toJson(state));
  if (meta::parsePlayerState(written) != state) __builtin_trap();

  platform::MemoryStore kv;
  kv.values["lumora.lm.fuzz"] = text;
  meta::PlayerStore store(kv, "fuzz");
  meta::ActiveSeason season;
  season.id = "winter";
  season.days = 90;
  const auto track = meta::buildTiers(season, {{"kart", "Kart paint", "kart paint"}}, std::nullopt);
  store.claimDaily(1'800'000'000'000);
  store.addPoints("winter-2026", 400);
  for (const auto& reward : store.claimable("winter-2026", track))
    store.claim("winter-2026", track, reward.i, reward.premium);
  store.spend(store.s.gems);
  if (store.s.gems != 0) __builtin_trap();
  return 0;
}
