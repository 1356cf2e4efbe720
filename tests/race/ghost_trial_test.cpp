// Time trials against ghosts on the real game: the recorded run, the ghost kept and replaced,
// the gap at the lap lines, a ghost that nothing in the race can touch, damaged ghosts dropped.
#include <gtest/gtest.h>

#include <cmath>

#include "race/debug_handle.h"
#include "race/game.h"
#include "race/ghost_codec.h"
#include "race_fixtures.h"

namespace race {
namespace {

using testing::GameRig;

struct Where {
  double t;
  glm::vec3 pos;
};

struct TrialOn : ::testing::Test {
  GameRig rig;
  Game& g = *rig.game;

  // A time trial on circuit 0 driven by the autopilot with uneven frames (as a real display
  // gives them), `slowStart` seconds spent braking first; returns where the kart was at each
  // step of the race, up to its finish.
  std::vector<Where> driveTrial(int laps, double slowStart = 0.0) {
    rig.startRace(0, Mode::trial, laps);
    rig.runCountdown();
    EXPECT_EQ(g.state().phase, Phase::race);
    std::vector<Where> path;
    g.debug()->override().brake = 1.0f;
    for (int i = 0; i < 60 * 600 && g.state().phase == Phase::race; ++i) {
      if (g.state().raceT >= slowStart) {
        g.debug()->override().brake.reset();
        g.debug()->setAuto(true);
      }
      rig.frame(i % 3 == 0 ? 21.0 : 14.0);
      const Kart& k = *g.player();
      if (!k.finished || k.finishT == g.state().raceT) path.push_back({g.state().raceT, k.pos});
    }
    g.debug()->setAuto(false);
    EXPECT_EQ(g.state().phase, Phase::done);
    rig.settle();
    return path;
  }

  std::optional<std::string> storedGhost() { return rig.store.get(ghostKey(g.circuitId())); }
};

TEST_F(TrialOn, ARecordedRunReplaysWithinAFewCentimetres) {
  const std::vector<Where> path = driveTrial(1);
  ASSERT_GT(path.size(), 100u);
  const auto text = storedGhost();
  ASSERT_TRUE(text) << "the first finished trial leaves its ghost";
  GhostFault fault = GhostFault::none;
  const auto ghost = decodeGhost(*text, &fault);
  ASSERT_TRUE(ghost) << ghostFaultName(fault);
  EXPECT_EQ(ghost->kart, g.player()->id);
  EXPECT_DOUBLE_EQ(ghost->time, g.player()->finishT);
  EXPECT_EQ(ghost->lapTimes, g.state().lapTimes);
  EXPECT_NEAR(ghost->samples.size(), ghost->time * kGhostRate + 2, 1.5);

  std::size_t hint = 0;
  double worst = 0.0;
  for (const Where& w : path) {
    const GhostSample s = ghost->at(w.t, hint);
    worst = std::max(worst, static_cast<double>(glm::length(glm::vec2(s.x - w.pos.x, s.z - w.pos.z))));
  }
  EXPECT_LT(worst, 0.05) << "metres off the path driven";
  const GhostSample end = ghost->at(ghost->time, hint);
  EXPECT_NEAR(end.x, path.back().pos.x, 0.002);
  EXPECT_NEAR(end.z, path.back().pos.z, 0.002);
}

TEST_F(TrialOn, ANewBestReplacesTheGhostAndASlowerRunDoesNot) {
  driveTrial(1, 1.0);
  const double first = g.player()->finishT;
  const auto firstGhost = storedGhost();
  ASSERT_TRUE(firstGhost);
  EXPECT_EQ(g.trialRecord().bestOn(g.circuitId()), first);

  driveTrial(1, 3.0);
  EXPECT_GT(g.player()->finishT, first);
  EXPECT_EQ(storedGhost(), firstGhost) << "a slower run leaves the ghost alone";
  EXPECT_EQ(g.trialRecord().bestOn(g.circuitId()), first);

  driveTrial(1, 0.0);
  const double third = g.player()->finishT;
  ASSERT_LT(third, first);
  EXPECT_NE(storedGhost(), firstGhost);
  EXPECT_EQ(decodeGhost(*storedGhost())->time, third);
  EXPECT_EQ(TrialRecord::parse(*rig.store.get(kTrialKey)).bestOn(g.circuitId()), third);
}

TEST_F(TrialOn, TheNextTrialRacesTheGhostWhichNothingInTheRaceTouches) {
  driveTrial(2);
  const std::vector<double> ghostLaps = g.state().lapTimes;
  ASSERT_EQ(ghostLaps.size(), 2u);

  rig.startRace(0, Mode::trial, 2);
  const GhostView* view = g.ghostView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(g.opponentGhost(), nullptr);
  EXPECT_TRUE(view->kartView().loaded());
  EXPECT_EQ(g.karts().size(), 1u) << "the ghost is no kart of the race";
  bool inScene = false;
  rig.scene.root->traverse([&](const gfx::Node& n) { inScene = inScene || &n == view->kartView().root.get(); });
  EXPECT_TRUE(inScene);
  view->kartView().root->traverse([&](const gfx::Node& n) {
    EXPECT_FALSE(n.castShadow) << n.name;
    if (n.kind == gfx::NodeKind::Mesh && n.name != "flame") {
      EXPECT_TRUE(n.material->transparent) << n.name;
      EXPECT_LE(n.material->opacity, GhostView::kOpacity) << n.name;
    }
  });
  // The ghost's wheels are its own: the player's kart of the same model stays solid.
  g.view(*g.player())->root->traverse([&](const gfx::Node& n) {
    if (n.kind == gfx::NodeKind::Mesh && n.name != "flame" && n.name != "shield") {
      EXPECT_FALSE(n.material->transparent) << n.name;
    }
  });

  rig.runCountdown();
  // Driving into the ghost pushes nobody.
  rig.frames(30);
  Kart& me = *g.debug()->kart();
  me.pos = view->puppet().pos + glm::vec3(0.8f, 0.0f, 0.0f);
  const glm::vec3 before = me.pos;
  g.debug()->resolveContacts();
  EXPECT_EQ(me.pos, before);

  // Lose two seconds, then race the ghost's line; the gap at each line is the clocks' difference.
  g.debug()->override().brake = 1.0f;
  rig.frames(120);
  g.debug()->override().brake.reset();
  g.debug()->setAuto(true);
  for (int i = 0; i < 60 * 300 && g.state().phase == Phase::race; ++i) rig.frame();
  ASSERT_EQ(g.state().phase, Phase::done);
  ASSERT_EQ(rig.hud.gaps.size(), 2u);
  EXPECT_NEAR(rig.hud.gaps[0], g.state().lapTimes[0] - ghostLaps[0], 1e-9);
  EXPECT_NEAR(rig.hud.gaps[1], g.player()->finishT - (ghostLaps[0] + ghostLaps[1]), 1e-9);
  EXPECT_GT(rig.hud.gaps[1], 1.0) << "behind after the slow start";
}

TEST_F(TrialOn, TheGhostMovesWithTheRaceClock) {
  driveTrial(1);
  const Ghost ghost = *decodeGhost(*storedGhost());
  rig.startRace(0, Mode::trial, 1);
  rig.runCountdown();
  rig.frames(90);
  std::size_t hint = 0;
  const GhostSample s = ghost.at(g.state().raceT, hint);
  EXPECT_NEAR(g.ghostView()->puppet().pos.x, s.x, 1e-4);
  EXPECT_NEAR(g.ghostView()->puppet().pos.z, s.z, 1e-4);
  const glm::vec2 start(ghost.samples.front().x, ghost.samples.front().z);
  EXPECT_GT(glm::length(glm::vec2(s.x, s.z) - start), 10.0f) << "a second and a half in, it is well away";
}

TEST_F(TrialOn, ADamagedGhostIsDroppedAloneAndTheRecordStands) {
  driveTrial(1);
  const std::string id = g.circuitId();
  const double best = *g.trialRecord().bestOn(id);
  const std::string good = *storedGhost();
  const std::string other = ghostKey("night-ring");
  rig.store.values[other] = good;

  // Each damage: the next trial has no ghost, yet the record, the save and other ghosts stay.
  const Ghost run = *decodeGhost(good);
  // A sound ghost of a run one second faster than the record: not the record's run.
  Ghost faster = run;
  faster.time -= 1.0;
  faster.lapTimes.back() -= 1.0;
  GhostSample end = faster.samples.back();
  while (faster.samples.back().t > faster.time - 0.01) faster.samples.pop_back();
  end.t = static_cast<float>(faster.time);
  faster.samples.push_back(end);
  ASSERT_TRUE(decodeGhost(encodeGhost(faster)));
  for (const std::string& bad : {good.substr(0, good.size() / 2), std::string("{}"), encodeGhost(faster)}) {
    rig.store.values[ghostKey(id)] = bad;
    rig.startRace(0, Mode::trial, 1);
    EXPECT_EQ(g.ghostView(), nullptr);
    EXPECT_EQ(g.trialRecord().bestOn(id), best);
    EXPECT_EQ(TrialRecord::parse(*rig.store.get(kTrialKey)).bestOn(id), best);
    EXPECT_EQ(rig.store.values[other], good);
    g.showMenu();
  }
  rig.store.values[ghostKey(id)] = good;
  rig.startRace(0, Mode::trial, 1);
  EXPECT_NE(g.ghostView(), nullptr);
}

TEST_F(TrialOn, WithAKeyANewBestTravelsAndAFriendsGhostIsRaced) {
  driveTrial(1, 2.0);
  EXPECT_TRUE(rig.ghostNet.uploads.empty()) << "offline play sends nothing";
  rig.ghostNet.isOnline = true;
  driveTrial(1, 3.0);  // slower: nothing to send
  EXPECT_TRUE(rig.ghostNet.uploads.empty());
  driveTrial(1);
  ASSERT_EQ(rig.ghostNet.uploads.size(), 1u);
  EXPECT_EQ(rig.ghostNet.uploads[0].first, g.circuitId());
  EXPECT_EQ(rig.ghostNet.uploads[0].second, *storedGhost());

  // A friend's ghost: the code as typed, fetched for the circuit, raced under the printed code.
  EXPECT_FALSE(g.chooseFriend("LUM-NOT-A-GHOST-CODE"));
  ASSERT_TRUE(g.chooseFriend("ride 7k3mq-xz9pa"));
  rig.settle();
  EXPECT_EQ(TrialRecord::parse(*rig.store.get(kTrialKey)).friendCode, "7k3mqxz9pa");
  Ghost theirs = *decodeGhost(*storedGhost());
  theirs.paint = "#00ff00";
  rig.ghostNet.server["7k3mqxz9pa/" + g.circuitId()] = encodeGhost(theirs);
  rig.startRace(0, Mode::trial, 1);
  ASSERT_NE(g.opponentGhost(), nullptr);
  EXPECT_EQ(g.opponentGhost()->paint, "#00ff00");
  EXPECT_EQ(g.opponentLabel(), "RIDE-7K3MQ-XZ9PA");

  // No ghost of the friend's on this circuit, or a damaged one, or offline: the trial runs alone.
  g.showMenu();
  rig.startRace(1, Mode::trial, 1);
  EXPECT_EQ(g.opponentGhost(), nullptr);
  g.showMenu();
  rig.ghostNet.server["7k3mqxz9pa/sunny-circuit"] = "garbage";
  rig.startRace(0, Mode::trial, 1);
  EXPECT_EQ(g.opponentGhost(), nullptr);
  g.showMenu();
  rig.ghostNet.isOnline = false;
  const std::size_t asked = rig.ghostNet.fetches.size();
  rig.startRace(0, Mode::trial, 1);
  EXPECT_EQ(g.opponentGhost(), nullptr);
  EXPECT_EQ(rig.ghostNet.fetches.size(), asked) << "offline, nothing is asked";
}

TEST_F(TrialOn, NoGhostWhenThePlayerChoseNone) {
  driveTrial(1);
  g.chooseOpponent(Opponent::none);
  rig.settle();
  EXPECT_EQ(TrialRecord::parse(*rig.store.get(kTrialKey)).opponent, Opponent::none);
  rig.startRace(0, Mode::trial, 1);
  EXPECT_EQ(g.ghostView(), nullptr);
  g.showMenu();
  g.chooseOpponent(Opponent::best);
  rig.startRace(0, Mode::trial, 1);
  EXPECT_NE(g.ghostView(), nullptr);
  g.showMenu();
  EXPECT_EQ(g.ghostView(), nullptr) << "the menu drops the ghost";
  rig.startRace(0, Mode::race, 1);
  EXPECT_EQ(g.ghostView(), nullptr) << "a race with rivals has none";
}

}  // namespace
}  // namespace race
