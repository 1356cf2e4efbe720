// The party's join card with the real presentation: "Party" on the main menu, controllers and
// the keyboard joining, kart choice with a taken kart showing whose it is, leaving, the rivals
// switch, and a party race from the track card to a results card that names the players.
#include <gtest/gtest.h>

#include "presentation_rig.h"
#include "race/debug_handle.h"
#include "race/game.h"
#include "race/kart_table.h"
#include "ui/screens/party_card.h"

namespace ui {
namespace {

using testing::deepText;
using testing::PresentationRig;

constexpr int kPadA = 21;
constexpr int kPadB = 22;

struct PartyCard : ::testing::Test {
  PresentationRig rig;
  PartyScreen& party = rig.ui->party();
  const race::PartyRoster& roster = party.roster();

  void SetUp() override {
    ASSERT_TRUE(rig.click("👥 Party"));
    rig.frames(2);
    ASSERT_TRUE(party.showing());
  }
  std::string seatText(std::size_t i) {
    const overlay::Element* seats = rig.card()->findByClass("seats");
    return seats ? deepText(*seats->children().at(i)) : "";
  }
};

TEST_F(PartyCard, DevicesJoinChooseKartsAndLeave) {
  EXPECT_NE(rig.find(kPartyNote), nullptr) << "the line about the owner's progress";
  EXPECT_EQ(rig.find("Race"), nullptr) << "nobody to race yet";

  // Enter seats the keyboard in the player's own kart; a controller's A and another's Start.
  EXPECT_TRUE(party.key("Enter", true));
  EXPECT_TRUE(party.pad("a", true, kPadA));
  EXPECT_TRUE(party.pad("start", true, kPadB));
  EXPECT_FALSE(party.pad("a", true, kPadA)) << "a seated controller's A goes on to the menus";
  rig.frames(2);
  ASSERT_EQ(roster.size(), 3u);
  EXPECT_EQ(roster.party().seats[0].kartId, rig.g().save().kartId());
  EXPECT_NE(seatText(0).find("Keyboard"), std::string::npos);
  EXPECT_NE(seatText(1).find("P2"), std::string::npos);
  EXPECT_NE(seatText(1).find("Controller"), std::string::npos);

  // P2 steps right past the karts others hold; the kart row names whose each taken kart is.
  const std::string before = roster.party().seats[1].kartId;
  EXPECT_TRUE(party.pad("dpright", true, kPadA));
  rig.frames(2);
  const std::string after = roster.party().seats[1].kartId;
  EXPECT_NE(after, before);
  EXPECT_NE(after, roster.party().seats[0].kartId);
  EXPECT_NE(after, roster.party().seats[2].kartId);
  const overlay::Element* karts = rig.card()->findByClass("karts");
  ASSERT_NE(karts, nullptr);
  const auto at = static_cast<std::size_t>(race::kartIndex(after));
  EXPECT_NE(deepText(*karts->children().at(at)).find("P2"), std::string::npos);

  // Q splits the keyboard; Escape takes both halves out; B takes a controller out.
  EXPECT_TRUE(party.key("q", true));
  ASSERT_EQ(roster.size(), 4u);
  EXPECT_EQ(roster.party().seats[3].device, race::SeatDevice::keysRight);
  EXPECT_TRUE(party.key("Escape", true));
  EXPECT_TRUE(party.pad("b", true, kPadB));
  ASSERT_EQ(roster.size(), 1u);
  EXPECT_EQ(roster.party().seats[0].pad, kPadA);
  rig.frames(2);
  EXPECT_NE(seatText(1).find("Press A or Start to join"), std::string::npos);

  // B from a controller without a seat goes back to the main menu.
  EXPECT_TRUE(party.pad("b", true, kPadB));
  rig.frames(2);
  EXPECT_FALSE(party.showing());
  EXPECT_NE(rig.find("Race"), nullptr);
}

TEST_F(PartyCard, APartyRaceEndsOnACardNamingThePlayers) {
  party.pad("a", true, kPadA);
  party.key("Enter", true);
  rig.frames(2);
  ASSERT_TRUE(rig.click("🤖 Rivals on"));
  rig.frames(2);
  EXPECT_FALSE(roster.party().rivals);
  ASSERT_TRUE(rig.click("Race"));
  rig.frames(2);
  const std::string& firstTrack = world::trackDefs().front().name;
  ASSERT_NE(rig.find(firstTrack), nullptr) << "the track choice follows";
  const auto stored = rig.store.values;
  rig.raceTrack(firstTrack);
  ASSERT_EQ(rig.g().humans().size(), 2u);
  EXPECT_TRUE(rig.g().rivals().empty());
  ASSERT_NE(rig.card(), nullptr);
  const std::string text = deepText(*rig.card());
  EXPECT_NE(text.find("P1"), std::string::npos) << text;
  EXPECT_NE(text.find("P2"), std::string::npos) << text;
  const std::string heading = deepText(*rig.card()->children().front());
  EXPECT_TRUE(heading.find("P1") != std::string::npos || heading.find("P2") != std::string::npos)
      << "the title names the best-placed player: " << heading;
  EXPECT_EQ(rig.store.values, stored) << "a party race writes nothing";
}

TEST_F(PartyCard, APauseForALostControllerNamesItsPlayer) {
  party.key("Enter", true);
  party.pad("a", true, kPadA);
  ASSERT_TRUE(rig.click("Race"));
  rig.frames(2);
  ASSERT_TRUE(rig.click(world::trackDefs().front().name));
  rig.frames(2);
  rig.g().debug()->skipCount();
  rig.frames(3);
  ASSERT_EQ(rig.g().state().phase, race::Phase::race);
  // As in the window: the unplugged controller's Escape has paused the race already.
  rig.g().pauseButton();
  rig.g().padUnplugged(kPadA);
  rig.frames(2);
  EXPECT_EQ(rig.g().state().phase, race::Phase::paused);
  EXPECT_NE(rig.find("🎮 Reconnect P2's controller"), nullptr);
}

}  // namespace
}  // namespace ui
