// A party on one screen driving the real game: joining and kart choice, each device reaching its
// own kart, the grid, the rubber band to the leading human, a whole cup driven by the autopilot
// of every kart with nothing written for the owner, and a controller lost mid-race.
#include <gtest/gtest.h>

#include "race/debug_handle.h"
#include "race/game.h"
#include "race/kart_table.h"
#include "race/party_roster.h"
#include "race_fixtures.h"

namespace race {
namespace {

using testing::GameRig;
using testing::teleport;

// Two distinct controller ids, so input sent under one cannot match a seat held by the other.
// Seats without a controller carry -1 in the same field.
constexpr int kPadA = 11;
constexpr int kPadB = 12;

// One roster runs through the whole test, so every expectation depends on the seats and karts left
// by the calls before it. A step added in the middle shifts the results further down.
TEST(PartyRoster, SeatsDevicesOnceWithKartsOfTheirOwn) {
  PartyRoster roster;
  EXPECT_EQ(roster.join(SeatDevice::pad, kPadA, "kart-oozi"), 0u);
  EXPECT_EQ(roster.join(SeatDevice::pad, kPadA), std::nullopt) << "one seat per controller";
  EXPECT_EQ(roster.join(SeatDevice::keyboard, -1, "kart-oozi"), 1u);
  EXPECT_EQ(roster.party().seats[1].kartId, "kart-oobi") << "a held kart is not handed out again";
  EXPECT_EQ(roster.join(SeatDevice::keysLeft), std::nullopt) << "the keyboard already sits";

  // A refusal is a plain false both for a kart another seat holds and for an id that does not
  // exist. holder() is what tells the first case apart.
  EXPECT_FALSE(roster.chooseKart(1, "kart-oozi"));
  EXPECT_EQ(roster.holder("kart-oozi"), 0u) << "whose the taken kart is";
  EXPECT_FALSE(roster.chooseKart(1, "kart-nope"));
  EXPECT_TRUE(roster.chooseKart(1, "kart-ooli"));
  roster.nextKart(1, 1);
  EXPECT_EQ(roster.party().seats[1].kartId, "kart-oopi");
  roster.nextKart(1, 1);
  EXPECT_EQ(roster.party().seats[1].kartId, "kart-oobi") << "past P1's kart, round to the first";

  // A second keyboard player splits the keyboard; up to four seats.
  EXPECT_EQ(roster.splitKeyboard(), 2u);
  EXPECT_EQ(roster.party().seats[1].device, SeatDevice::keysLeft);
  EXPECT_EQ(roster.party().seats[2].device, SeatDevice::keysRight);
  // The seats are now controller A, left keys, right keys and controller B, numbered 0 to 3, which
  // is the order the leave() below works on.
  EXPECT_EQ(roster.join(SeatDevice::pad, kPadB), 3u);
  EXPECT_EQ(roster.join(SeatDevice::pad, 13), std::nullopt) << "four at most";

  // The left half leaves: the right half takes the whole keyboard, the seats move up.
  roster.leave(1);
  // This has to stop the test on failure, because the next lines index seats up to 2. Old seat 2
  // is now seat 1 and old seat 3 is seat 2.
  ASSERT_EQ(roster.size(), 3u);
  EXPECT_EQ(roster.party().seats[1].device, SeatDevice::keyboard);
  EXPECT_EQ(roster.party().seats[2].pad, kPadB);
  std::vector<std::string> karts;
  for (const PartySeat& s : roster.party().seats) karts.push_back(s.kartId);
  // adjacent_find only compares neighbours, so equal ids must be sorted next to each other first.
  std::sort(karts.begin(), karts.end());
  EXPECT_EQ(std::adjacent_find(karts.begin(), karts.end()), karts.end()) << "no two seats share a kart";
}

TEST(PartyRules, TheLeadingKart) {
  Kart a("a", {}), b("b", {}), c("c", {});
  a.along = 10.0f, b.along = 30.0f, c.along = 20.0f;
  std::vector<Kart*> karts{&a, &b, &c};
  EXPECT_EQ(leadingKart(karts), &b);
  // c has covered 20 against b's 30, so it can only win through its finish. Likewise a, with just
  // 10 covered, then beats c because 40 s is earlier than 50 s.
  c.finished = true, c.finishT = 50.0;
  EXPECT_EQ(leadingKart(karts), &c) << "a finished kart is in front of any still racing";
  a.finished = true, a.finishT = 40.0;
  EXPECT_EQ(leadingKart(karts), &a) << "the earlier finish";
  EXPECT_EQ(leadingKart({}), nullptr);
}

// g is bound to the Game that the rig built in its constructor, so rig must stay declared first.
// rig.restart() destroys that Game, and g must not be used after it.
struct PartyRace : ::testing::Test {
  GameRig rig;
  Game& g = *rig.game;

  // settle() runs the queued loads, after which the countdown can be played out. The closing
  // ASSERT_EQ leaves only this helper when it fails; the calling test carries on with its next
  // line.
  void start(std::vector<PartySeat> seats, bool rivals, Mode mode = Mode::race, int laps = 3) {
    Party party;
    party.seats = std::move(seats);
    party.rivals = rivals;
    g.debug()->setLaps(laps);
    g.startParty(party, mode, 0);
    rig.settle();
    rig.runCountdown();
    ASSERT_EQ(g.state().phase, Phase::race);
  }
  // Takes a seat number, so it counts on the humans standing first in the kart list, in seat
  // order. It goes through debug() to get karts the tests may change.
  Kart& human(std::size_t i) { return *g.debug()->karts()[i]; }
};

TEST_F(PartyRace, EachDeviceDrivesItsOwnKart) {
  start({{SeatDevice::keysLeft, -1, "kart-oobi"},
         {SeatDevice::keysRight, -1, "kart-oodi"},
         {SeatDevice::pad, kPadA, "kart-ooli"}},
        false);
  ASSERT_EQ(g.humans().size(), 3u);
  EXPECT_TRUE(g.rivals().empty()) << "rivals off";
  const std::vector<std::string> names{g.humans()[0]->name, g.humans()[1]->name, g.humans()[2]->name};
  EXPECT_EQ(names, (std::vector<std::string>{"P1", "P2", "P3"}));

  struct Press {
    const char* what;
    bool key;
    std::string name;
    int pad;
    std::size_t seat;  // the one seat that accelerates
  };
  const Press presses[] = {
      {"W", true, "w", -1, 0},
      {"the up arrow", true, "ArrowUp", -1, 1},
      {"its controller's A", false, "a", kPadA, 2},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.what);
    if (p.key)
      g.keyDown(p.name);
    else
      g.padControl(p.name, true, p.pad);
    // Every press is checked against all three seats, so input leaking into a neighbour's kart
    // fails just as input that never arrives does.
    for (std::size_t s = 0; s < 3; ++s)
      EXPECT_EQ(g.controls(s).readInput({}).throttle, s == p.seat ? 1.0f : 0.0f) << "seat " << s;
    // The release matters: a throttle still held from this row would read 1 on a seat the next row
    // expects at 0.
    if (p.key)
      g.keyUp(p.name);
    else
      g.padControl(p.name, false, p.pad);
  }
  g.padControl("a", true, kPadB);
  for (std::size_t s = 0; s < 3; ++s) EXPECT_EQ(g.controls(s).readInput({}).throttle, 0.0f) << "a pad not seated";

  // Each half fires its own kart's item; Escape pauses once for everybody.
  human(0).item = ItemId::nitro;
  // Both halves hold an item, so the checks below show whose was used. No frame runs between the
  // key and the checks: the item is spent within keyDown itself.
  human(1).item = ItemId::nitro;
  g.keyDown("Enter");
  EXPECT_TRUE(human(0).item.has_value());
  EXPECT_FALSE(human(1).item.has_value());
  g.keyDown("Escape");
  EXPECT_EQ(g.state().phase, Phase::paused);
}

TEST_F(PartyRace, RivalsFillTheGridAndChaseTheLeadingHuman) {
  start({{SeatDevice::pad, kPadA, "kart-oobi"}, {SeatDevice::pad, kPadB, "kart-oopi"}}, true);
  ASSERT_EQ(g.karts().size(), kKartTable.size());
  for (const Kart* r : g.rivals()) {
    EXPECT_TRUE(r->ai);
    EXPECT_NE(r->id, "kart-oobi");
    EXPECT_NE(r->id, "kart-oopi");
  }
  // P1 far behind a rival and P2 far ahead of it: the rival is behind the leading human, so the
  // rubber band pushes it on, where with both humans behind it holds it back.
  const world::Track& t = *g.track();
  Kart& rival = *g.debug()->rivals().front();
  const float cruise = 36.0f * static_cast<float>(g.debug()->drivers().front().skill);
  // Measures the rival's speed after one simulated second, 60 steps of 1/60 s. P1 stands at 10,
  // the rival at 100 and the other rivals well ahead at 400; only P2's place differs between
  // calls. Speed is reset to the same cruise value so both runs start alike.
  auto rivalSpeedWith = [&](float p2Along) {
    teleport(t, human(0), 10.0f);
    teleport(t, human(1), p2Along);
    for (Kart* r : g.debug()->rivals()) teleport(t, *r, r == &rival ? 100.0f : 400.0f);
    rival.speed = cruise;
    for (int i = 0; i < 60; ++i) {
      // Zeroed before every step so that the humans stay about where they were put and the gaps
      // hold for the whole second.
      human(0).speed = human(1).speed = 0.0f;
      FrameEvents ev;
      g.debug()->step(1.0 / 60.0, ev);
    }
    return rival.speed;
  };
  // P2 at 200 puts the leading human about 100 ahead of the rival; at 20 the rival is about 80 in
  // front. P1 trails it by about 90 both times, so a band tied to P1 would give no such
  // difference.
  const float chasing = rivalSpeedWith(200.0f);
  const float waiting = rivalSpeedWith(20.0f);
  EXPECT_GT(chasing, waiting + 3.0f) << "the rubber band follows the leading human, not P1";
}

TEST_F(PartyRace, ACupOfThreeCountsForNobody) {
  // Joined as on the join screen: two controllers and the keyboard, P2 wanting P1's kart.
  PartyRoster roster;
  roster.join(SeatDevice::pad, kPadA, g.save().kartId());
  roster.join(SeatDevice::pad, kPadB);
  roster.join(SeatDevice::keyboard);
  EXPECT_FALSE(roster.chooseKart(1, roster.party().seats[0].kartId));
  // Must succeed for the test to go on, since each finish is later checked for P3 in this kart.
  ASSERT_TRUE(roster.chooseKart(2, "kart-oozi"));
  roster.setDifficulty(2);
  // Whatever the game writes during these frames becomes part of the snapshot, instead of showing
  // up as a difference when the store is compared at the end.
  rig.frames(5);
  const auto stored = rig.store.values;

  Party party = roster.party();
  g.debug()->setLaps(1);
  g.startParty(party, Mode::gp, 0);
  rig.settle();
  g.debug()->setAuto(true);  // the autopilot drives every human kart
  const int rounds = static_cast<int>(world::trackDefs().size());
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    rig.runCountdown();
    ASSERT_EQ(g.state().phase, Phase::race);
    ASSERT_EQ(g.karts().size(), kKartTable.size()) << "two rivals fill the grid";
    EXPECT_EQ(g.debug()->drivers().front().skill > kDifficulties[1].skill, true) << "at the party's difficulty";
    // The cap is 12000 frames, or 200 simulated seconds. A race that never ends leaves the loop
    // still in Phase::race and fails the next assertion instead of hanging.
    for (int i = 0; i < 60 * 200 && g.state().phase == Phase::race; ++i) rig.frame();
    ASSERT_EQ(g.state().phase, Phase::done);
    for (const Kart* h : g.humans()) EXPECT_TRUE(h->finished) << h->name << ": the race ends with every human in";
    // The recorder keeps one finish per race, so after round 0 it holds 1. An empty list must stop
    // the test here, before back() is called on it.
    ASSERT_EQ(rig.results.finishes.size(), static_cast<std::size_t>(round + 1));
    const RaceFinish& finish = rig.results.finishes.back();
    EXPECT_TRUE(finish.party);
    ASSERT_EQ(finish.humans.size(), 3u);
    EXPECT_EQ(finish.humans[2]->name, "P3");
    EXPECT_EQ(finish.humans[2]->id, "kart-oozi");
    if (round + 1 < rounds) {
      g.nextCupRace();
      rig.settle();
    }
  }
  const std::vector<CupEntry> standings = g.endCup();
  ASSERT_EQ(standings.size(), kKartTable.size());
  int humansListed = 0;
  // Adds 1 for each two-character name starting with P, such as "P1"; "You" does not match.
  for (const CupEntry& e : standings) humansListed += e.name.size() == 2 && e.name[0] == 'P';
  EXPECT_EQ(humansListed, 3);
  g.showMenu();
  // Gives late writes and queued work the chance to land before the store is compared with the
  // snapshot.
  rig.frames(5);
  rig.settle();
  EXPECT_TRUE(rig.meta.awarded.empty()) << "no season points";
  EXPECT_EQ(rig.store.values, stored) << "no records, wins or cups written";
  EXPECT_FALSE(g.party().has_value());
  ASSERT_EQ(g.humans().size(), 1u) << "back to the player alone";
  EXPECT_EQ(g.player()->name, "You");
}

TEST_F(PartyRace, AControllerLostMidRacePausesForItsPlayer) {
  start({{SeatDevice::keyboard, -1, "kart-oobi"}, {SeatDevice::pad, kPadA, "kart-oodi"}}, true);
  // P2 is holding the accelerator when the controller goes, which is what gives the throttle check
  // further down its meaning.
  g.padControl("a", true, kPadA);
  g.padUnplugged(kPadB);
  EXPECT_EQ(g.state().phase, Phase::race) << "a controller nobody drives with";
  g.padUnplugged(kPadA);
  EXPECT_EQ(g.state().phase, Phase::paused);
  EXPECT_EQ(g.state().reconnect, (std::vector<std::string>{"P2"}));
  EXPECT_EQ(rig.screens.log.back(), "pause");
  EXPECT_EQ(g.controls(1).readInput({}).throttle, 0.0f) << "what it held is let go";

  // The next controller plugged in takes the seat.
  g.padPlugged(kPadB);
  // Plugging in clears the waiting list, and the race is then continued by an explicit resume().
  // Controller B, ignored above, now drives seat 1 and must not reach seat 0.
  EXPECT_TRUE(g.state().reconnect.empty());
  g.resume();
  g.padControl("a", true, kPadB);
  EXPECT_EQ(g.controls(1).readInput({}).throttle, 1.0f);
  EXPECT_EQ(g.controls(0).readInput({}).throttle, 0.0f);
}

}  // namespace
}  // namespace race
