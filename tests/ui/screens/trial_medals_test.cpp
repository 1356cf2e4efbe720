// Medals in the time trial as a player meets them: the card shows the medal held and the next
// one, the track choice shows each circuit's best medal, a first gold is worth a race win, and
// the opponent chosen on the track choice is remembered.
#include <gtest/gtest.h>

#include "presentation_rig.h"
#include "race/debug_handle.h"
#include "race/ghost_codec.h"
#include "race/target_ghosts.h"
#include "ui/hud/race_text.h"

namespace ui::testing {
namespace {

using overlay::Element;

class RecordingMeta final : public race::GameMeta {
 public:
  void points(int n) override { log.push_back(n); }
  std::vector<int> log;
};

std::string medalsText(PresentationRig& rig) {
  Element* row = rig.card() ? rig.card()->findByClass("medals") : nullptr;
  return row ? deepText(*row) : std::string("(none)");
}

TEST(TrialMedals, TheCardShowsTheMedalHeldAndTheNextAndAFirstGoldIsWorthAWin) {
  RecordingMeta meta;
  PresentationRig rig({.meta = &meta});
  const race::MedalTimes medals = race::medalTimesFor("sunny-circuit");
  ASSERT_GT(medals.gold, 60.0) << "the target is three laps";

  // Slower than bronze: no medal, bronze to chase; a finish is worth its 3 points only.
  rig.click("⏱️ Time Trial");
  rig.click("Sunny Circuit");
  rig.frames(2);
  rig.g().debug()->setLaps(1);
  rig.g().debug()->skipCount();
  rig.frames(2);
  rig.g().debug()->sim(medals.bronze);  // standing still for as long as bronze allows
  rig.driveToFinish(1);
  rig.waitForResults();
  ASSERT_GT(rig.g().player()->finishT, medals.bronze);
  EXPECT_EQ(medalsText(rig), "No medal yet" + std::string("Next: 🥉 Bronze ") + formatTime(medals.bronze));
  EXPECT_EQ(meta.log, std::vector<int>{3});

  // One lap beats the three-lap target: platinum at once, nothing left to chase, and the first
  // gold (or better) adds a win's 8 points.
  rig.click("Try again");
  rig.frames(2);
  rig.driveToFinish(1);
  rig.waitForResults();
  EXPECT_EQ(medalsText(rig), "💎 Platinum");
  EXPECT_EQ(meta.log, (std::vector<int>{3, 3, 8}));

  // Gold again is worth nothing more.
  rig.click("Try again");
  rig.frames(2);
  rig.driveToFinish(1);
  rig.waitForResults();
  EXPECT_EQ(meta.log, (std::vector<int>{3, 3, 8, 3}));

  // The track choice shows the circuit's medal, and only there.
  rig.click("Menu");
  rig.click("⏱️ Time Trial");
  EXPECT_NE(rig.find("Sunny Circuit 💎"), nullptr);
  EXPECT_NE(rig.find("Sunset Speedway"), nullptr);
}

TEST(TrialMedals, TheOpponentChosenOnTheTrackChoiceIsRememberedAndRaced) {
  PresentationRig rig;
  rig.click("⏱️ Time Trial");
  Element* best = rig.find("My best");
  ASSERT_NE(best, nullptr);
  EXPECT_TRUE(best->hasClass("on")) << "the player's own best by default";
  ASSERT_TRUE(rig.click("Target"));
  EXPECT_TRUE(rig.find("Target")->hasClass("on"));
  EXPECT_FALSE(rig.find("My best")->hasClass("on"));
  rig.click("Night Ring");
  rig.frames(2);
  ASSERT_NE(rig.g().opponentGhost(), nullptr);
  EXPECT_EQ(rig.g().opponentLabel(), "TARGET");
  EXPECT_NEAR(rig.g().opponentGhost()->time, race::medalTimesFor("night-ring").gold, 0.005);

  // A new start of the game on the same store remembers the choice.
  rig.tasks.runUntilIdle();
  rig.game.reset();
  rig.boot();
  rig.click("⏱️ Time Trial");
  EXPECT_TRUE(rig.find("Target")->hasClass("on"));
  ASSERT_TRUE(rig.click("No ghost"));
  rig.click("Night Ring");
  rig.frames(2);
  EXPECT_EQ(rig.g().opponentGhost(), nullptr);
}

// A player with a key, whose friend has a ghost on the server.
class KeyedGhosts final : public race::GameGhosts {
 public:
  bool online() override { return true; }
  std::string myCode() override { return "RIDE-MYOWN-C0DE1"; }
  void fetch(const std::string& code, const std::string& circuit, Fetched done) override {
    asked.push_back(code + "/" + circuit);
    done(friendGhost);
  }
  std::optional<std::string> friendGhost;
  std::vector<std::string> asked;
};

TEST(TrialMedals, AKeyHolderTypesAFriendsCodeAndRacesTheirGhost) {
  KeyedGhosts ghosts;
  PresentationRig rig({.ghosts = &ghosts});
  rig.click("⏱️ Time Trial");
  EXPECT_NE(rig.find("Your ghost code RIDE-MYOWN-C0DE1"), nullptr);
  EXPECT_EQ(rig.find("Friend"), nullptr) << "no friend chosen yet";

  Element* field = rig.card()->find("ghost-code");
  ASSERT_NE(field, nullptr);
  rig.overlay->focus(field);
  rig.overlay->textInput("not a code");
  ASSERT_TRUE(rig.click("Race a friend"));
  EXPECT_EQ(rig.find("Friend"), nullptr) << "a wrong code changes nothing";
  EXPECT_EQ(rig.ui->screens().friendField().value(), "NOT A CODE") << "left for the player to mend";

  rig.ui->screens().friendField().setValue("");
  rig.overlay->focus(rig.card()->find("ghost-code"));
  rig.overlay->textInput("ride-7k3mq-xz9pa");
  ASSERT_TRUE(rig.click("Race a friend"));
  ASSERT_NE(rig.find("Friend"), nullptr);
  EXPECT_TRUE(rig.find("Friend")->hasClass("on"));
  EXPECT_EQ(rig.ui->screens().friendField().value(), "RIDE-7K3MQ-XZ9PA");

  ghosts.friendGhost = race::encodeGhost(*race::targetGhost("sunny-circuit"));
  rig.click("Sunny Circuit");
  rig.frames(2);
  ASSERT_EQ(ghosts.asked, std::vector<std::string>{"7k3mqxz9pa/sunny-circuit"});
  ASSERT_NE(rig.g().opponentGhost(), nullptr);
  EXPECT_EQ(rig.g().opponentLabel(), "RIDE-7K3MQ-XZ9PA");
}

TEST(TrialMedals, WithoutAKeyThereIsNoFriendToRace) {
  PresentationRig rig;
  rig.click("⏱️ Time Trial");
  EXPECT_EQ(rig.card()->find("ghost-code"), nullptr);
  EXPECT_EQ(rig.find("Race a friend"), nullptr);
}

}  // namespace
}  // namespace ui::testing
