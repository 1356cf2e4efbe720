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

TEST(TargetGhosts, EachCircuitHasASoundTargetWithinReachOfTheHardDriver) {
  const auto& defs = world::trackDefs();
  ASSERT_EQ(targetGhostTexts().size(), defs.size());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const std::string id = world::circuitId(defs[i]);
    EXPECT_EQ(targetGhostTexts()[i].circuit, id);
    GhostFault fault = GhostFault::none;
    const auto target = decodeGhost(targetGhostTexts()[i].text, &fault);
    ASSERT_TRUE(target) << id << ": " << ghostFaultName(fault);
    EXPECT_GE(kartIndex(target->kart), 0);
    EXPECT_EQ(target->lapTimes.size(), 3u);
    // A change to the driving model that moves the driver's time by more than a few per cent
    // calls for new targets: build/tools/target_ghosts race/target_ghost_data.cpp.
    const auto fresh =
        driveRecordedRun(testing::circuit(static_cast<int>(i)), target->kart, kTargetSkill, 3, kTargetSeed);
    ASSERT_TRUE(fresh) << id;
    EXPECT_NEAR(fresh->time / target->time, 1.0, 0.03) << id;
    EXPECT_DOUBLE_EQ(medalTimesFor(id).gold, std::round(target->time * 100.0) / 100.0);
  }
  EXPECT_FALSE(targetGhost("no-such-circuit"));
  EXPECT_EQ(medalTimesFor("no-such-circuit").reached(1.0), Medal::none);
}

}  // namespace
}  // namespace race
