// The checked-in target ghosts: one per circuit, sound, and still what the Hard driver drives.
#include <gtest/gtest.h>

#include "race/ghost_codec.h"
#include "race/kart_table.h"
#include "race/target_ghosts.h"
#include "race/target_run.h"
#include "race_fixtures.h"
#include "world/circuit_id.h"

namespace race {
namespace {

TEST(TargetGhosts, EachCircuitHasASoundTargetWithinReachOfTheHardDriverEachWayRound) {
  const auto& defs = world::trackDefs();
  const std::size_t ways = world::kTrackVariants.size();
  ASSERT_EQ(targetGhostTexts().size(), defs.size() * ways);
  for (std::size_t n = 0; n < targetGhostTexts().size(); ++n) {
    const std::size_t i = n / ways;
    const world::TrackVariant variant = world::kTrackVariants[n % ways];
    const std::string id = world::circuitId(defs[i], variant);
    EXPECT_EQ(targetGhostTexts()[n].circuit, id);
    GhostFault fault = GhostFault::none;
    const auto target = decodeGhost(targetGhostTexts()[n].text, &fault);
    ASSERT_TRUE(target) << id << ": " << ghostFaultName(fault);
    EXPECT_GE(kartIndex(target->kart), 0);
    EXPECT_EQ(target->lapTimes.size(), 3u);
    // A change to the driving model that moves the driver's time by more than a few per cent
    // calls for new targets: build/tools/target_ghosts race/target_ghost_data.cpp.
    const auto fresh =
        driveRecordedRun(testing::circuit(static_cast<int>(i), variant), target->kart, kTargetSkill, 3, kTargetSeed);
    ASSERT_TRUE(fresh) << id;
    EXPECT_NEAR(fresh->time / target->time, 1.0, 0.03) << id;
    EXPECT_DOUBLE_EQ(medalTimesFor(id).gold, std::round(target->time * 100.0) / 100.0);
  }
  EXPECT_FALSE(targetGhost("no-such-circuit"));
  EXPECT_EQ(medalTimesFor("no-such-circuit").reached(1.0), Medal::none);
}

}  // namespace
}  // namespace race
