// Cup points: kept per kart, so two karts of one name stay apart, and the player's own kart (the
// one human of a race played alone) is known by what it is rather than by what it is called.
#include <gtest/gtest.h>

#include "race/kart.h"
#include "race/race_records.h"

namespace race {
namespace {

TEST(CupPoints, KeptPerKartWithThePlayersOwnMarked) {
  Kart player("kart-oopi", KartOptions{"Zap", false});
  Kart rival("kart-oozi", KartOptions{"Zap", true});
  Kart other("kart-oobi", KartOptions{"You", true});
  CupState cup;
  RaceFinish first;
  first.ranking = {&rival, &player, &other};
  first.humans = {&player};
  addCupPoints(cup, first);
  RaceFinish second;
  second.ranking = {&player, &other, &rival};
  second.humans = {&player};
  addCupPoints(cup, second);

  const std::vector<CupEntry> standings = cupStandings(cup.points);
  ASSERT_EQ(standings.size(), 3u);
  EXPECT_EQ(standings[0], (CupEntry{"Zap", 17, "kart-oopi", true}));
  EXPECT_EQ(standings[1], (CupEntry{"Zap", 15, "kart-oozi", false}));
  EXPECT_EQ(standings[2], (CupEntry{"You", 12, "kart-oobi", false}));
}

}  // namespace
}  // namespace race
