// Player and device ids, the printed key and reading a typed key back.
#include <gtest/gtest.h>

#include <set>

#include "meta/model/identity.h"
#include "platform/store/memory_store.h"

namespace meta {
namespace {

// Prefix and length tell the two forms apart: lk_ with 20 characters, lp_ with 24. The legacy id
// contains i, l, o and u, which matters when a typed code is read back.
constexpr const char* kCurrentId = "lk_0123456789abcdefghjk";
constexpr const char* kLegacyId = "lp_abcdefghijklmnopqrstuvwx";

TEST(Identity, PlayerIdIsGeneratedOnceInTheCurrentForm) {
  platform::MemoryStore kv;
  const std::string id = playerId(kv);
  EXPECT_TRUE(isPlayerId(id));
  EXPECT_EQ(id.substr(0, 3), "lk_");
  EXPECT_EQ(id.size(), 23u);
  EXPECT_EQ(kv.values["lumora.player"], id);
  // The second call must return the stored id; a new one at each start would make the player
  // someone else.
  EXPECT_EQ(playerId(kv), id);

  std::set<std::string> ids;
  for (int k = 0; k < 50; ++k) ids.insert(generateId("lk_", 20));
  EXPECT_EQ(ids.size(), 50u);
}

TEST(Identity, StoredIdsOfEitherFormAreKeptOthersReplaced) {
  platform::MemoryStore kv;
  kv.values["lumora.player"] = kLegacyId;
  EXPECT_EQ(playerId(kv), kLegacyId);
  // The first has the right prefix and length but ends in i, which the current form does not
  // allow. The others are too short, in upper case, or empty.
  for (const char* bad : {"lk_0123456789abcdefghji", "lk_short", "LK_0123456789ABCDEFGHJK", ""}) {
    kv.values["lumora.player"] = bad;
    const std::string id = playerId(kv);
    EXPECT_NE(id, bad);
    EXPECT_TRUE(isPlayerId(id));
  }
}

TEST(Identity, DeviceIdIsTwelveCharacters) {
  platform::MemoryStore kv;
  const std::string id = deviceId(kv);
  EXPECT_TRUE(isDeviceId(id));
  EXPECT_EQ(deviceId(kv), id);
  // Holds i, l, u and o, so the check on a stored device id is wider than the one on a current
  // player id.
  kv.values["lumora.device"] = "abcdefghiluo";  // any a-z 0-9 is accepted when stored
  EXPECT_EQ(deviceId(kv), "abcdefghiluo");
  kv.values["lumora.device"] = "ABCDEFGHIJKL";
  EXPECT_NE(deviceId(kv), "ABCDEFGHIJKL");
}

TEST(Identity, UnusableStoreGivesEmptyIdsAndNoKey) {
  platform::MemoryStore kv;
  kv.failing = true;
  EXPECT_EQ(playerId(kv), "");
  EXPECT_EQ(deviceId(kv), "");
  EXPECT_FALSE(hasKey(kv));
  // Neither call returns a result to check; with a failing store they simply must not throw or
  // crash.
  markKey(kv);
  adoptPlayer(kv, kCurrentId);
  EXPECT_EQ(playerCode(playerId(kv)), "LUM-");

  platform::MemoryStore readOnly;
  readOnly.readOnly = true;
  EXPECT_EQ(playerId(readOnly), "");  // a generated id that cannot be stored is no id
}

TEST(Identity, KeyFlagAndAdoption) {
  platform::MemoryStore kv;
  EXPECT_FALSE(hasKey(kv));
  // Only the value that markKey writes counts as set, not just any text under the name.
  kv.values["lumora.keyon"] = "yes";
  EXPECT_FALSE(hasKey(kv));
  markKey(kv);
  EXPECT_TRUE(hasKey(kv));
  kv.values.clear();
  // Adopting a player sets the id and the key flag together, which is why the store is cleared
  // first.
  adoptPlayer(kv, kLegacyId);
  EXPECT_TRUE(hasKey(kv));
  EXPECT_EQ(playerId(kv), kLegacyId);
}

// Both forms print as four groups, so the group length follows from the id: 20 / 4 = 5 and 24 / 4
// = 6. The prefix lk_ or lp_ is not printed.
TEST(PlayerCode, PrintsGroupsOfFiveOrSix) {
  EXPECT_EQ(playerCode(kCurrentId), "LUM-01234-56789-ABCDE-FGHJK");
  EXPECT_EQ(playerCode(kLegacyId), "LUM-ABCDEF-GHIJKL-MNOPQR-STUVWX");
  EXPECT_EQ(playerCode(""), "LUM-");
}

struct TypedCase {
  const char* typed;
  const char* id;  // empty: no code
};

TEST(PlayerCode, ReadsTypedCodes) {
  // Case and separators are ignored and look-alike letters are mapped. Since the printed code does
  // not carry the id's prefix, the number of characters left decides it: 20 give lk_, 24 give lp_,
  // and 19 or 21 give no id.
  const TypedCase cases[] = {
      {"LUM-01234-56789-ABCDE-FGHJK", kCurrentId},
      {"lum-01234-56789-abcde-fghjk", kCurrentId},
      {"  lum 01234 56789 abcde fghjk  ", kCurrentId},
      {"LUM.01234.56789.ABCDE.FGHJK", kCurrentId},
      {"LUM_01234_56789_ABCDE_FGHJK", kCurrentId},
      {"0123456789ABCDEFGHJK", kCurrentId},
      {"LUM-O1234-56789-ABCDE-FGHJK", kCurrentId},                 // O read as 0
      {"LUM-0I234-56789-ABCDE-FGHJK", kCurrentId},                 // I read as 1
      {"LUM-0L234-56789-ABCDE-FGHJK", kCurrentId},                 // L read as 1
      {"LUM-01234-56789-ABCDE-FGHJU", "lk_0123456789abcdefghjv"},  // U read as V
      {"LUM-ABCDEF-GHJKMN-PQRSTV-WXYZ01", "lp_abcdefghjkmnpqrstvwxyz01"},
      {"LUM-01234-56789-ABCDE-FGHJ", ""},    // 19 characters
      {"LUM-01234-56789-ABCDE-FGHJKK", ""},  // 21 characters
      {"LUM-01234-56789-ABCDE-FGHJ!", ""},
      {"", ""},
      {"LUM-", ""},
      // A legacy id with i, l, o or u reads as a different id: the normalisation applies to it too.
      {"LUM-ABCDEF-GHIJKL-MNOPQR-STUVWX", "lp_abcdefgh1jk1mn0pqrstvvwx"},
  };
  for (const auto& c : cases) {
    const auto id = parsePlayerCode(c.typed);
    if (std::string(c.id).empty())
      EXPECT_FALSE(id) << c.typed;
    else
      EXPECT_EQ(id.value_or("none"), c.id) << c.typed;
  }
}

// Uses current ids only: a legacy id with i, l, o or u does not survive the round trip, as the
// last typed case shows.
TEST(PlayerCode, EveryGeneratedIdReadsBackFromItsCode) {
  for (int k = 0; k < 200; ++k) {
    const std::string id = generateId("lk_", 20);
    std::string lower = playerCode(id);
    // tolower is undefined for negative values, and char may be signed, hence the cast to unsigned
    // char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(parsePlayerCode(playerCode(id)), id);
    EXPECT_EQ(parsePlayerCode(lower), id);
  }
}

}  // namespace
}  // namespace meta
