// The store's operations on the player's record: gifts, spending, claims, looks, points, and a
// persistent store that fails.
#include <gtest/gtest.h>

#include "meta/model/day_key.h"
#include "meta/model/reward_track.h"
#include "meta/model/season_points.h"
#include "model_fixtures.h"
#include "platform/store/memory_store.h"

namespace meta {
namespace {

using test::noon;
using test::TimeZone;

// Each test gets a fresh store over an empty in-memory key-value store, with no worker, so saves
// have landed when an operation returns.
class PlayerStoreTest : public ::testing::Test {
 protected:
  // The catalogue decides which looks everyone owns and which ids exist, so ownership checks
  // depend on it being set first.
  PlayerStoreTest() { store.setCatalogue(test::sampleCatalogue()); }

  // Reads back what was persisted, apart from the state held in memory. It throws if nothing has
  // been saved yet.
  PlayerState stored() { return parsePlayerState(kv.values.at("lumora.lm.skidlark")); }

  // Declared first, so the zone is set before the store is built and restored after it is gone.
  // Daily gifts go by the local date, which makes their results depend on it.
  TimeZone zone{"Europe/Berlin"};
  platform::MemoryStore kv;
  PlayerStore store{kv, "skidlark"};
};

// Tiers 0 and 1 need 3 and 6 points; tier 1 has a gold look every player owns.
std::vector<RewardTier> shortTrack() {
  ActiveSeason season;
  season.id = "winter";
  season.days = 8;
  return buildTiers(season, {{"kart", "Kart paint", "kart paint"}, {"trail", "Boost trails", "boost trail"}},
                    std::nullopt);
}

// An empty store gives the defaults without writing them. The first gift raises the balance and
// the pending amount together and is saved by the claim itself.
TEST_F(PlayerStoreTest, FreshInstallAndFirstGift) {
  EXPECT_EQ(store.key, "lumora.lm.skidlark");
  EXPECT_EQ(store.s, PlayerState{});
  EXPECT_EQ(store.s.fx, "auto");
  EXPECT_TRUE(kv.values.empty());  // loading writes nothing
  EXPECT_TRUE(store.dailyReady(noon("2027-01-05")));
  EXPECT_EQ(store.claimDaily(noon("2027-01-05")), Reward::ofGems(10));
  EXPECT_EQ(store.s.gems, 10);
  EXPECT_EQ(store.s.pend, 10);
  EXPECT_EQ(stored().gems, 10);
}

TEST_F(PlayerStoreTest, DailyGiftsWalkTheWeekByClaims) {
  // Eight claims on days with gaps between them: the order counts claims, not days.
  const char* days[] = {"2027-01-01", "2027-01-02", "2027-01-05", "2027-01-06",
                        "2027-02-01", "2027-02-02", "2027-03-28", "2027-03-29"};
  // The gift grows over seven claims to 60, then the eighth starts again at 10. 28 March 2027 is
  // the day Berlin's clocks go forward, so the last two claims lie around a day of 23 hours.
  const int gifts[] = {10, 15, 20, 25, 30, 40, 60, 10};
  std::int64_t total = 0;
  for (int k = 0; k < 8; ++k) {
    const auto gift = store.claimDaily(noon(days[k]));
    // A missing gift ends the test here, before the next line dereferences it.
    ASSERT_TRUE(gift) << days[k];
    EXPECT_EQ(gift->amount, gifts[k]) << days[k];
    total += gifts[k];
  }
  EXPECT_EQ(store.s.gems, total);
  // The step is the place in the week, so eight claims wrap round to 1, while the total goes on
  // counting.
  EXPECT_EQ(store.s.daily.step, 1);
  EXPECT_EQ(store.s.daily.total, 8);
  EXPECT_EQ(store.s.daily.last, "2027-03-29");
}

TEST_F(PlayerStoreTest, OneDailyGiftPerLocalDay) {
  // 23:59 local time, one minute before the date changes.
  const std::int64_t lateEvening = *parseDay("2027-01-05") + 23 * 3600 * 1000 + 59 * 60 * 1000;
  ASSERT_TRUE(store.claimDaily(noon("2027-01-05")));
  EXPECT_FALSE(store.dailyReady(lateEvening));
  EXPECT_FALSE(store.claimDaily(lateEvening));
  EXPECT_EQ(store.s.gems, 10);
  // 00:01 is only about twelve hours after the noon claim. The gift is ready again because the
  // local date changed, not because 24 hours went by.
  const std::int64_t afterMidnight = *parseDay("2027-01-06") + 60 * 1000;
  EXPECT_TRUE(store.dailyReady(afterMidnight));
  EXPECT_EQ(store.claimDaily(afterMidnight), Reward::ofGems(15));
}

// Spending is all or nothing: 301 of 300 is refused and leaves the balance alone, while exactly
// 300 empties it. Gems spent before a sync also come off the pending amount, so it returns to 0. A
// negative price is refused, since subtracting it would add gems.
TEST_F(PlayerStoreTest, SpendExactlyTheBalance) {
  store.give(Reward::ofGems(300));
  EXPECT_FALSE(store.spend(301));
  EXPECT_EQ(store.s.gems, 300);
  EXPECT_TRUE(store.spend(300));
  EXPECT_EQ(store.s.gems, 0);
  EXPECT_EQ(store.s.pend, 0);
  EXPECT_FALSE(store.spend(1));
  EXPECT_FALSE(store.spend(-5));
  EXPECT_EQ(stored().gems, 0);
}

TEST_F(PlayerStoreTest, OwnershipAndGivingLooks) {
  // A look that has to be earned is not owned at first, the ones open to everyone are owned
  // without an inventory entry, and an unknown id is not owned.
  EXPECT_FALSE(store.owns("winter-kart"));
  EXPECT_TRUE(store.owns("winter-kart-deluxe"));
  EXPECT_TRUE(store.owns("supporter-kart"));
  EXPECT_FALSE(store.owns("no-such-look"));
  store.give(Reward::ofItem("winter-kart"));
  // Giving the same look twice leaves one entry.
  store.give(Reward::ofItem("winter-kart"));
  store.give(Reward::ofItem("winter-kart-deluxe"));  // everyone's already
  EXPECT_EQ(store.s.inv, std::vector<std::string>{"winter-kart"});

  std::int64_t coins = 0;
  // Coins are not part of the record: the amount is passed to this callback and the gems stay as
  // they are.
  store.onCoins = [&](std::int64_t n) { coins += n; };
  store.give(Reward::ofCoins(200));
  EXPECT_EQ(coins, 200);
  EXPECT_EQ(store.s.gems, 0);
}

// `equip` records the choice without checking ownership. The filter sits in `equippedLooks`, so
// code that draws looks should take them from there and not from `eq`.
TEST_F(PlayerStoreTest, EquipAndEquippedLooks) {
  store.give(Reward::ofItem("winter-kart"));
  store.equip("kart", "winter-kart");
  store.equip("trail", "candy-kart");  // not owned: kept in eq, not handed to the game
  store.equip("fx", "fx-winter-gold");
  store.s.eq["kart2"] = "gone-look";
  // Four slots are filled, but only the owned kart look comes back; the unowned one and the id
  // missing from the catalogue are left out.
  const auto looks = store.equippedLooks();
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(looks[0].first, "kart");
  EXPECT_EQ(looks[0].second->id, "winter-kart");
  // Passing no look erases the slot's entry and leaves the other slots alone.
  store.equip("kart", std::nullopt);
  EXPECT_EQ(stored().eq.count("kart"), 0u);
  EXPECT_EQ(stored().eq.at("fx"), "fx-winter-gold");
}

// Each award is rounded on its own before it is added, and the new total is returned: 2.5 counts
// as 3, then 2.4 as 2, making 5. Negative amounts and NaN add nothing.
TEST_F(PlayerStoreTest, PointsRoundAndNeverGoBack) {
  EXPECT_EQ(store.addPoints("winter-2026", 2.5), 3);
  EXPECT_EQ(store.addPoints("winter-2026", 2.4), 5);
  EXPECT_EQ(store.addPoints("winter-2026", -8), 5);
  EXPECT_EQ(store.addPoints("winter-2026", std::nan("")), 5);
  EXPECT_EQ(stored().seasons.at("winter-2026").pts, 5);
  // The same season a year later is a new window with its own points.
  store.addPoints("winter-2026", 35);
  EXPECT_EQ(store.season("winter-2027").pts, 0);
}

// A claim names the season key, the track, the tier counted from 0 and whether it is the gold
// column. Each pair of tier and column pays out once.
TEST_F(PlayerStoreTest, ClaimsOncePerTierAndColumn) {
  const auto track = shortTrack();
  EXPECT_TRUE(store.claimable("winter-2026", track).empty());
  EXPECT_FALSE(store.claim("winter-2026", track, 0, false));  // above the points total
  store.addPoints("winter-2026", 6);
  // Six points reach both tiers. The list runs tier by tier with free before gold, and tier 0 has
  // no gold entry.
  const std::vector<ClaimableReward> ready = {{0, false}, {1, false}, {1, true}};
  EXPECT_EQ(store.claimable("winter-2026", track), ready);

  EXPECT_EQ(store.claim("winter-2026", track, 0, false), Reward::ofGems(20));
  EXPECT_FALSE(store.claim("winter-2026", track, 0, false));
  EXPECT_FALSE(store.claim("winter-2026", track, 0, true));   // no gold reward on tier 1
  EXPECT_FALSE(store.claim("winter-2026", track, 2, false));  // not reached
  // An index beyond the points reached or below zero is refused without paying anything.
  EXPECT_FALSE(store.claim("winter-2026", track, 10, false));
  EXPECT_FALSE(store.claim("winter-2026", track, -1, false));
  EXPECT_EQ(store.s.gems, 20);

  // The gold look belongs to everyone: the tier is marked, the inventory stays as it was.
  EXPECT_EQ(store.claim("winter-2026", track, 1, true), Reward::ofItem("winter-kart-deluxe"));
  EXPECT_FALSE(store.claim("winter-2026", track, 1, true));
  EXPECT_TRUE(store.s.inv.empty());
  EXPECT_EQ(stored().seasons.at("winter-2026").prem, std::vector<int>{1});
  // Marking gold on tier 1 does not use up the free reward of the same tier, which is all that is
  // left.
  EXPECT_EQ(store.claimable("winter-2026", track), (std::vector<ClaimableReward>{{1, false}}));
}

// The result is true only when the added points make a new reward ready, not whenever points are
// added.
TEST_F(PlayerStoreTest, SeasonPointsTellWhenARewardBecomesReady) {
  const auto track = shortTrack();
  ActiveSeason season;
  // The key is what the points are filed under; the tiers come from the track passed beside it.
  season.key = "winter-2026";
  EXPECT_FALSE(awardSeasonPoints(&store, season, track, 2));  // 2 < 3
  EXPECT_TRUE(awardSeasonPoints(&store, season, track, 1));   // tier 1 reached
  EXPECT_FALSE(awardSeasonPoints(&store, season, track, 0));
  EXPECT_FALSE(awardSeasonPoints(&store, season, track, -4));
  // Without a season or without a store the call does nothing, and the total below is still 3.
  EXPECT_FALSE(awardSeasonPoints(&store, std::nullopt, track, 10));
  EXPECT_FALSE(awardSeasonPoints(nullptr, season, track, 10));
  EXPECT_EQ(store.season("winter-2026").pts, 3);
  // From 3 to 11 points passes the threshold at 6.
  EXPECT_TRUE(awardSeasonPoints(&store, season, track, 8));  // a won race
  // 0.4 rounds to no points at all, so no tier can be reached.
  EXPECT_FALSE(awardSeasonPoints(&store, season, track, 0.4));
}

TEST_F(PlayerStoreTest, ReloadKeepsEverything) {
  store.give(Reward::ofGems(40));
  store.give(Reward::ofItem("candy-kart"));
  store.equip("kart", "candy-kart");
  store.addPoints("winter-2026", 9);
  // Writing to the state directly saves nothing by itself; the claim on the next line stores this
  // field along with its own change.
  store.s.extra["later"] = "field";
  store.claimDaily(noon("2027-01-05"));
  // A second store on the same key-value store must load an equal state, including the unknown
  // extra field. It has no catalogue, so loading does not depend on one.
  PlayerStore again(kv, "skidlark");
  EXPECT_EQ(again.s, store.s);
}

// With the persistent store failing from the start, the game goes on in memory and nothing is
// written.
TEST(PlayerStoreFailures, UnusableStoreRunsOnDefaults) {
  platform::MemoryStore kv;
  kv.failing = true;
  PlayerStore store(kv, "skidlark");
  store.give(Reward::ofGems(10));
  EXPECT_EQ(store.s.gems, 10);
  EXPECT_TRUE(kv.values.empty());
}

// A failed read must not be taken for an empty record, or the first save would wipe out what the
// player had.
TEST(PlayerStoreFailures, RecordUnreadAtStartIsNotOverwritten) {
  platform::MemoryStore kv;
  {
    PlayerStore first(kv, "skidlark");
    first.setCatalogue(test::sampleCatalogue());
    first.s.extra["note"] = "kept";
    first.give(Reward::ofGems(500));
    first.give(Reward::ofItem("winter-kart"));
    first.addPoints("winter-2026", 40);
  }
  // The new store cannot read the record and starts from defaults, which is why its balance is 0.
  kv.failing = true;  // the store is busy at start
  PlayerStore store(kv, "skidlark");
  EXPECT_EQ(store.s.gems, 0);
  kv.failing = false;
  store.give(Reward::ofGems(10));  // the first save reads the record again
  store.addPoints("winter-2026", 5);
  store.give(Reward::ofItem("candy-kart"));

  const PlayerState saved = parsePlayerState(kv.values.at("lumora.lm.skidlark"));
  // The gift made on top of the defaults is added to the stored record: 500 + 10 = 510, and
  // likewise 40 + 5 points below.
  EXPECT_EQ(saved.gems, 510);
  EXPECT_EQ(saved.pend, 510);
  EXPECT_EQ(saved.inv, (std::vector<std::string>{"winter-kart", "candy-kart"}));
  EXPECT_EQ(saved.seasons.at("winter-2026").pts, 45);
  EXPECT_EQ(saved.extra.value("note", ""), "kept");
  // The store's own state has taken in the recovered record too, so memory and storage agree
  // again.
  EXPECT_EQ(store.s, saved);
}

// The text is cut off in the middle of the JSON. Loading falls back to defaults and leaves the
// text alone; only the next save replaces it.
TEST(PlayerStoreFailures, DamagedRecordIsReplacedAtTheNextSave) {
  platform::MemoryStore kv;
  kv.values["lumora.lm.skidlark"] = "{\"v\":1,\"gems\":";
  PlayerStore store(kv, "skidlark");
  EXPECT_EQ(store.s, PlayerState{});
  EXPECT_EQ(kv.values["lumora.lm.skidlark"], "{\"v\":1,\"gems\":");
  store.give(Reward::ofGems(10));
  EXPECT_EQ(parsePlayerState(kv.values["lumora.lm.skidlark"]).gems, 10);
}

// A stored record beyond the size or nesting limits keeps what can be read of it rather than
// resetting whole for one unknown field; its text, like one that is not JSON at all, is kept
// aside (beside what an earlier start kept there) before the first save writes over it.
TEST(PlayerStoreFailures, RecordBeyondTheLimitsIsReadWherePossibleAndKeptAside) {
  const std::string key = "lumora.lm.skidlark";
  const std::string aside = "skidlark.meta.skidlark.unreadable";
  // Left without its closing brace on purpose of the rows below: two of them finish the object,
  // and the last uses it as it stands, as text that is not JSON.
  const std::string good = R"({"v":1,"gems":500,"inv":["candy-kart"],"seasons":{"winter-2026":{"pts":40}},)";
  struct Case {
    std::string what, text;
    std::int64_t gems;
  };
  // The first row nests 40 arrays and the second carries a string of 2 MiB. Both must still give
  // 500 gems; the unfinished text gives 0.
  const Case cases[] = {
      {"deep", good + R"("x":)" + std::string(40, '[') + std::string(40, ']') + R"(,"note":"kept"})", 500},
      {"oversized", good + R"("junk":")" + std::string(std::size_t{2} << 20, 'j') + R"(","note":"dropped"})", 500},
      {"not JSON", good, 0},
  };
  for (const Case& c : cases) {
    platform::MemoryStore kv;
    kv.values[key] = c.text;
    // The usual name for the copy is already taken, so the new one has to go under another name
    // instead of replacing it.
    kv.values[aside] = "kept by an earlier start";
    PlayerStore store(kv, "skidlark");
    EXPECT_EQ(store.s.gems, c.gems) << c.what;
    store.give(Reward::ofGems(10));
    // A second save, to show that the original text is set aside once and not again, hence no ".3"
    // below.
    store.give(Reward::ofGems(1));
    const PlayerState saved = parsePlayerState(kv.values.at(key));
    EXPECT_EQ(saved.gems, c.gems + 11) << c.what;
    // What was saved lies within the limits again, so the next start reads it without any rescue.
    EXPECT_TRUE(readsWhole(kv.values.at(key))) << c.what;
    EXPECT_EQ(kv.values[aside], "kept by an earlier start") << c.what;
    EXPECT_EQ(kv.values[aside + ".2"], c.text) << c.what;
    EXPECT_FALSE(kv.values.count(aside + ".3")) << c.what;
    // Nothing could be read from the unfinished text, so there are no looks or points to check.
    if (c.gems == 0) continue;
    EXPECT_EQ(saved.inv, std::vector<std::string>{"candy-kart"}) << c.what;
    EXPECT_EQ(saved.seasons.at("winter-2026").pts, 40) << c.what;
    EXPECT_FALSE(saved.extra.contains("x") || saved.extra.contains("junk")) << c.what;
    // The same trailing field survives behind the deep value but not behind the oversized one.
    EXPECT_EQ(saved.extra.value("note", ""), c.what == "deep" ? "kept" : "") << c.what;
  }
}

}  // namespace
}  // namespace meta
