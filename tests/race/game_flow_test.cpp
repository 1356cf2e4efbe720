// The game's flow: start-up, the countdown, pausing, spawning, modes and the debug hook.
#include <gtest/gtest.h>

#include <cmath>

#include "race/debug_handle.h"
#include "race/game.h"
#include "race/loader_stage.h"
#include "race_fixtures.h"
#include "world/track_loader.h"
#include "world/world_scene.h"

namespace race {
namespace {

using testing::GameRig;

// Runs the game on a hand-moved clock and task queue, so that loads, timers and frames happen just
// when a test asks for them. A test starts a game, drains the queue so that the queued loads
// finish, then drives it with key presses, frames or simulation steps. Results are read back from
// the game state, the debug handle, the scene graph and the fakes that log HUD, screen and sound
// calls. The phase goes from menu to count, race and done, with paused as a side step, so a test
// must reach the right phase before its own action means anything.
TEST(GameBoot, BootsIntoTheMenuWithThePlayersKartOnStage) {
  GameRig rig;
  Game& g = *rig.game;
  EXPECT_EQ(g.state().phase, Phase::menu);
  ASSERT_TRUE(g.debug()->kart());
  EXPECT_EQ(g.debug()->kart()->name, "You");
  EXPECT_EQ(g.debug()->kart()->id, "kart-oobi");
  EXPECT_TRUE(g.view(*g.player())->loaded());
  EXPECT_TRUE(g.debug()->rivals().empty());
  const world::TrackPoint menuSpot = g.track()->at(-6.0f, 0.0f);
  EXPECT_NEAR(g.debug()->kart()->pos.x, menuSpot.p.x, 1e-4f) << "placed 6 m before the line";
  EXPECT_NEAR(g.debug()->kart()->pos.z, menuSpot.p.z, 1e-4f);
  EXPECT_EQ(rig.screens.log, (std::vector<std::string>{"menu", "splash"}));
  // The kart's three nodes are in the scene.
  EXPECT_EQ(rig.scene.root->children().size(), 3u);

  // The orbit camera circles the kart; the menu never refreshes the HUD.
  rig.frames(30);
  const glm::vec3 k = g.debug()->kart()->pos;
  // Just x and z enter this distance, so 9 is the horizontal radius of the orbit; the height is
  // checked separately.
  EXPECT_NEAR(glm::distance(glm::vec2(rig.cameraNode.position.x, rig.cameraNode.position.z), glm::vec2(k.x, k.z)), 9.0f,
              1e-3f);
  EXPECT_FLOAT_EQ(rig.cameraNode.position.y, 3.2f);
  EXPECT_EQ(rig.hud.refreshes, 0);
}

// Builds its games by hand because the store has to be filled, or set to fail, before the game
// starts reading it. Both games share one clock, queue and stage, so the queue is drained after
// each start.
TEST(GameBoot, SavedKartAndSoundAreUsedAndABadStoreLeavesDebugOff) {
  GameRig rig(false);
  EXPECT_EQ(rig.game->debug(), nullptr);

  platform::ManualClock clock;
  platform::TaskQueue tasks(clock);
  SeededRandom random(1);
  testing::FakeModels models(tasks);
  testing::FakeStage stage(tasks, random);
  platform::MemoryStore store;
  store.values["skidlark.save.v1"] = R"({"kart":"kart-oopi","sound":false})";
  store.values["skidlark.debug"] = "1";
  Game game(GameDeps{tasks, clock, stage, models, &store, nullptr, {}, {}, &random, false});
  game.start(800, 600);
  tasks.runUntilIdle();
  EXPECT_EQ(game.debug()->kart()->id, "kart-oopi");
  EXPECT_TRUE(game.sound().muted());
  EXPECT_NE(game.debug(), nullptr);

  platform::MemoryStore broken;
  // With every read failing, the debug flag counts as unset and the save as absent. Start-up must
  // still reach a usable kart and sound setting.
  broken.failing = true;
  Game off(GameDeps{tasks, clock, stage, models, &broken, nullptr, {}, {}, &random, false});
  off.start(800, 600);
  tasks.runUntilIdle();
  EXPECT_EQ(off.debug(), nullptr);
  EXPECT_EQ(off.player()->id, "kart-oobi") << "an unreadable save gives the defaults";
  EXPECT_FALSE(off.sound().muted());
}

// The counter starts at 3.4, so there is a lead-in of 0.4 s before the first beep at 3.0. "GO!" is
// expected with about 0.25 s left on the counter, not at zero.
TEST(GameCountdown, DigitsBeepsAndGo) {
  GameRig rig;
  Game& g = *rig.game;
  rig.startRace(0);
  ASSERT_EQ(g.state().phase, Phase::count);
  EXPECT_DOUBLE_EQ(g.state().countT, 3.4);
  EXPECT_EQ(g.debug()->rivals().size(), 4u);
  rig.sound.log.clear();

  // Record what is shown and heard at every frame of 1/100 s.
  std::vector<std::pair<double, std::string>> changes;
  std::vector<std::pair<double, std::string>> beeps;
  std::string shown;
  while (g.state().phase == Phase::count) {
    // Text changes are recorded with the time before the frame and beeps with the time after it.
    // Either can be one 10 ms frame away from the exact threshold, which is why the tolerances are
    // 0.011.
    const double before = g.state().countT;
    rig.frame(10.0);
    if (rig.hud.countText() != shown) changes.emplace_back(before, shown = rig.hud.countText());
    for (const auto& b : rig.sound.log) beeps.emplace_back(g.state().countT, b);
    // Emptied after each frame so that a beep is paired with the time of the frame that made it
    // and is not counted again.
    rig.sound.log.clear();
  }
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0].second, "3");
  EXPECT_EQ(changes[1].second, "2");
  EXPECT_NEAR(changes[1].first, 2.0, 0.011);
  EXPECT_EQ(changes[2].second, "1");
  EXPECT_NEAR(changes[2].first, 1.0, 0.011);
  EXPECT_EQ(changes[3].second, "GO!");
  EXPECT_NEAR(changes[3].first, 0.25, 0.011);
  ASSERT_EQ(beeps.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(beeps[static_cast<std::size_t>(i)].second, "beep 440");
    // For i = 0, 1, 2 the expected times left are 3.0, 2.0 and 1.0.
    EXPECT_NEAR(beeps[static_cast<std::size_t>(i)].first, 3.0 - i, 0.011);
  }
  EXPECT_EQ(beeps[3].second, "beep 880");
  EXPECT_EQ(g.state().phase, Phase::race);
  EXPECT_EQ(g.state().raceT, 0.0) << "the clock starts at GO";
  for (Kart* k : g.debug()->karts()) EXPECT_EQ(k->speed, 0.0f) << "all karts held";

  // "GO!" is hidden 600 ms later.
  rig.frames(50, 10.0);
  EXPECT_EQ(rig.hud.countText(), "GO!");
  rig.frames(11, 10.0);
  EXPECT_EQ(rig.hud.countText(), "");
}

TEST(GameCountdown, ARaceMessageWithinTheGoTimeStays) {
  GameRig rig;
  rig.startRace(0);
  rig.runCountdown();
  rig.hud.raceToast("Spun out!");
  // 45 frames of 1/60 s are 0.75 s, longer than the 0.6 s after which "GO!" is hidden. The hiding
  // must therefore leave alone a text that has replaced "GO!" in the meantime.
  rig.frames(45);
  EXPECT_EQ(rig.hud.countText(), "Spun out!");
}

TEST(GameCountdown, PausingKeepsTheTimeLeftAndFramesStandStill) {
  GameRig rig;
  Game& g = *rig.game;
  rig.startRace(1);
  rig.frames(60);
  const double left = g.state().countT;
  rig.game->keyDown("Escape");
  EXPECT_EQ(g.state().phase, Phase::paused);
  EXPECT_EQ(rig.screens.log.back(), "pause");
  // Taken after the pause, so that the 120 frames (2 s) which follow must leave the counter, the
  // sound updates and the camera exactly as they are.
  const int updates = rig.sound.updates;
  const glm::vec3 cam = rig.cameraNode.position;
  rig.frames(120);
  EXPECT_EQ(g.state().countT, left);
  EXPECT_EQ(rig.sound.updates, updates);
  EXPECT_EQ(rig.cameraNode.position, cam);
  rig.game->keyDown("p");
  EXPECT_EQ(g.state().phase, Phase::count);
  // The first frame after the resume may use up just its own 1/60 s. If the paused 2 s were
  // counted, the countdown would leap forward here.
  rig.frame();
  EXPECT_NEAR(g.state().countT, left - 1.0 / 60.0, 1e-6) << "no jump on resume";
}

TEST(GameCountdown, PauseDoesNothingInTheMenuOrAfterTheFinish) {
  GameRig rig;
  Game& g = *rig.game;
  g.togglePause();
  rig.game->keyDown("Escape");
  EXPECT_EQ(g.state().phase, Phase::menu);
  rig.startRace(0, Mode::race, 1);
  rig.runCountdown();
  // Laps start at -1 on the grid and become 0 at the first crossing, so in a race of one lap the
  // value 1 means finished. The single step after this lets the game notice it.
  g.debug()->kart()->laps = 1;  // over the line: the race is done
  g.debug()->sim(1.0 / 60.0);
  ASSERT_EQ(g.state().phase, Phase::done);
  rig.game->keyDown("p");
  EXPECT_EQ(g.state().phase, Phase::done);
}

TEST(GameCountdown, ALateFrameAdvancesOnlyFiftyMilliseconds) {
  GameRig rig;
  rig.startRace(0);
  const double before = rig.game->state().countT;
  // The frame comes 2000 ms late but its step is capped at 0.05 s, so the counter goes from 3.4 to
  // 3.35.
  rig.frame(2000.0);
  EXPECT_NEAR(rig.game->state().countT, before - 0.05, 1e-9);
}

// Rows are 7 m apart, at 10, 17 and 24 m before the line, and the two sides are 0.4 of hw either
// way from the middle. Four rivals fill the first two rows, which leaves the fifth slot to the
// player. Starting behind the line is why laps begin at -1: the first crossing brings them to 0.
TEST(GameSpawn, GridSlotsPutThePlayerLast) {
  GameRig rig;
  Game& g = *rig.game;
  rig.startRace(0);
  const world::Track& t = *g.track();
  struct Slot {
    Kart* kart;
    float along;
    float lateral;
  };
  const std::vector<Kart*> rivals = g.debug()->rivals();
  const Slot slots[] = {{rivals[0], -10, 0.4f * t.hw},
                        {rivals[1], -10, -0.4f * t.hw},
                        {rivals[2], -17, 0.4f * t.hw},
                        {rivals[3], -17, -0.4f * t.hw},
                        {g.debug()->kart(), -24, 0.4f * t.hw}};
  for (const Slot& s : slots) {
    const world::TrackPoint q = t.at(s.along, s.lateral);
    EXPECT_NEAR(s.kart->pos.x, q.p.x, 1e-3f) << s.kart->name;
    EXPECT_NEAR(s.kart->pos.z, q.p.z, 1e-3f) << s.kart->name;
    EXPECT_EQ(s.kart->laps, -1);
    EXPECT_FALSE(s.kart->item.has_value());
  }
  EXPECT_EQ(g.debug()->rivals()[0]->name, "Dash");
  EXPECT_EQ(g.debug()->rivals()[3]->name, "Zap");
  // Normal difficulty: 0.95 x (0.96 + 0.025 t).
  EXPECT_NEAR(g.debug()->drivers()[0].skill, 0.912, 1e-9);
  // Here t is the driver's index, 0 to 3. The first gets 0.95 x 0.96 = 0.912, the last 0.95 x
  // (0.96 + 0.075) = 0.95 x 1.035 = 0.98325.
  EXPECT_NEAR(g.debug()->drivers()[3].skill, 0.98325, 1e-9);
  // Player: root, sparks, smoke; rivals: root and sparks.
  EXPECT_EQ(rig.scene.root->children().size(), 3u + 4u * 2u);
}

TEST(GameSpawn, OverlappingRequestsLeaveOneSetOfKarts) {
  GameRig rig;
  Game& g = *rig.game;
  // The three requests are made without draining the queue in between, so their loads overlap. The
  // last request has to win, and karts belonging to the earlier ones must not turn up in the scene
  // when their loads finish.
  g.startRace(0);
  g.chooseKart("kart-oozi");  // back to the menu with a new kart, while the race still loads
  g.startRace(2);
  rig.settle();
  EXPECT_EQ(g.state().phase, Phase::count);
  EXPECT_EQ(g.debug()->kart()->id, "kart-oozi");
  EXPECT_EQ(g.debug()->rivals().size(), 4u);
  int players = 0;
  for (const auto& n : rig.scene.root->children()) players += n->name == "kart:kart-oozi";
  EXPECT_EQ(players, 1);
  // 3 nodes for the player and 2 for each of four rivals make 11; a kart left over from a dropped
  // request would raise the count.
  EXPECT_EQ(rig.scene.root->children().size(), 11u);
  EXPECT_EQ(rig.stage.loadedIndex(), 2);
}

TEST(GameSpawn, AFailedModelStillGivesADrivableKart) {
  GameRig rig;
  // This is the model of the second rival. Its failure must not hold up the race: the countdown
  // still begins, the kart has a view that reports itself as not loaded, and the driving does not
  // depend on the model.
  rig.models.failing.insert("kart-ooli");
  rig.startRace(0);
  ASSERT_EQ(rig.game->state().phase, Phase::count);
  EXPECT_FALSE(rig.game->view(*rig.game->rivals()[1])->loaded());
  rig.runCountdown();
  rig.game->debug()->sim(2.0);
  EXPECT_GT(rig.game->debug()->rivals()[1]->speed, 5.0f);
}

TEST(GameModes, BackOnTheMenuThePlayersKartStandsAloneOnItsSpot) {
  GameRig rig;
  Game& g = *rig.game;
  rig.startRace(0);
  rig.runCountdown();
  g.debug()->sim(2);
  Kart& rival = *g.debug()->rivals()[0];
  // If the rival were still there once the menu is up, the contact handling could push the
  // player's kart off its spot, and the position checks below would show it.
  rival.pos = g.debug()->kart()->pos;  // where a race can leave one: inside the player's kart
  g.showMenu();
  rig.settle();
  EXPECT_TRUE(g.debug()->rivals().empty());
  const world::TrackPoint menuSpot = g.track()->at(-6.0f, 0.0f);
  EXPECT_NEAR(g.debug()->kart()->pos.x, menuSpot.p.x, 1e-4f);
  EXPECT_NEAR(g.debug()->kart()->pos.z, menuSpot.p.z, 1e-4f);
  EXPECT_EQ(rig.scene.root->children().size(), 3u) << "the player's kart's three nodes, no rival's";
}

TEST(GameModes, TimeTrialIsAloneWithoutItems) {
  GameRig rig;
  Game& g = *rig.game;
  rig.startRace(0, Mode::trial);
  EXPECT_TRUE(g.debug()->rivals().empty());
  // With no rivals on the grid the player takes the first slot, 10 m before the line, instead of
  // the fifth at 24 m.
  const world::TrackPoint q = g.track()->at(-10.0f, 0.4f * g.track()->hw);
  EXPECT_NEAR(g.debug()->kart()->pos.x, q.p.x, 1e-3f);
  EXPECT_FALSE(g.debug()->itemView()->group()->visible);
  EXPECT_FALSE(rig.hud.layout.position);
  EXPECT_FALSE(rig.hud.layout.itemButton);
  // A box on the racing line is not picked up.
  rig.runCountdown();
  // The boxes are still in the item field during a time trial, hidden from view, so the kart is
  // put right on one to show that driving through it gives nothing.
  g.debug()->kart()->pos = g.debug()->items()->boxes[0].pos;
  g.debug()->sim(0.1);
  EXPECT_FALSE(g.debug()->kart()->item.has_value());
}

TEST(GameModes, RestartOnTheLoadedTrackKeepsItsSlicks) {
  GameRig rig;
  Game& g = *rig.game;
  rig.startRace(0);
  rig.runCountdown();
  g.debug()->kart()->item = ItemId::oil;
  g.keyDown("e");
  ASSERT_EQ(g.debug()->items()->slicks.size(), 1u);
  // The address is kept to prove that the restart uses the same field object and not an equal new
  // one. The oil slick laid before it must survive, and the stage must have built the track once
  // in all.
  ItemField* field = g.debug()->items();
  rig.startRace(0);
  EXPECT_EQ(g.debug()->items(), field);
  EXPECT_EQ(g.debug()->items()->slicks.size(), 1u);
  EXPECT_EQ(rig.stage.builds, 1);
}

TEST(GameModes, GrandPrixFromTheDebugHookStartsACup) {
  GameRig rig;
  rig.startRace(1, Mode::gp);
  ASSERT_TRUE(rig.game->state().gp.has_value());
  EXPECT_EQ(rig.game->state().gp->round, 1);
  rig.game->showMenu();
  EXPECT_FALSE(rig.game->state().gp.has_value());
  EXPECT_FALSE(rig.hud.shown);
}

// The same kart keeps its item through two key presses that must not use it, one in the countdown
// and one a key repeat, and loses it on the third.
TEST(GameInput, ItemKeyOnlyInTheRaceWithAnItem) {
  GameRig rig;
  Game& g = *rig.game;
  rig.startRace(0);
  g.debug()->kart()->item = ItemId::shield;
  g.keyDown("E");
  EXPECT_TRUE(g.debug()->kart()->item.has_value()) << "not in the countdown";
  rig.runCountdown();
  rig.sound.log.clear();
  g.keyDown("Enter", true);
  EXPECT_TRUE(g.debug()->kart()->item.has_value()) << "key repeat does not fire";
  g.keyDown("Control");
  EXPECT_FALSE(g.debug()->kart()->item.has_value());
  EXPECT_FLOAT_EQ(g.debug()->kart()->shield, 8.0f);
  EXPECT_EQ(rig.sound.log, (std::vector<std::string>{"boost"}));
  // All three presses count towards this, including the two that used no item.
  EXPECT_GE(rig.sound.unlocks, 3);
}

TEST(GameLooks, PaintAndTrailReachOnlyThePlayersKart) {
  GameRig rig;
  Game& g = *rig.game;
  MetaInit init = g.metaInit();
  EXPECT_EQ(init.version, "9.8.7") << "the version the host gives";
  EXPECT_EQ(init.game, "testgame") << "the game id the host gives";
  ASSERT_EQ(init.slots.size(), 2u);
  EXPECT_EQ(init.slots[1].name, "Boost trails");
  init.apply("kart", LookPalette{"#000000", "", "", "#ffffff", ""});
  init.apply("trail", LookPalette{"#ffffff", "", "", "#000000", ""});  // the flame takes the base
  // Looks the view up afresh on each call, because starting a race respawns the kart and a view
  // fetched earlier might no longer be the current one.
  auto playerView = [&] { return g.view(*g.player()); };
  // Black paint does not take the colour down to 0: the tint keeps a floor of 0.35, so the shading
  // of the model stays visible.
  EXPECT_NEAR(playerView()->bodyMats[0]->color.r, 0.35f, 1e-5f);
  EXPECT_EQ(playerView()->flame->material->color, glm::vec3(1.0f));
  rig.startRace(0);
  EXPECT_NEAR(playerView()->bodyMats[0]->color.r, 0.35f, 1e-5f) << "kept on respawn";
  EXPECT_EQ(g.view(*g.rivals()[0])->bodyMats[0]->color, glm::vec3(1.0f));
  init.apply("kart", std::nullopt);
  EXPECT_EQ(playerView()->bodyMats[0]->color, glm::vec3(1.0f));
  // Opening the panel pauses a running race.
  init.onOpen();
  EXPECT_EQ(g.state().phase, Phase::paused);
}

}  // namespace
}  // namespace race

namespace race {
namespace {

// Puts the game on the real track loader, scene and item field, with just the models faked. The
// locals are destroyed in reverse order, so the game goes before the loader, scene and queue it
// was given.
TEST(GameOnTheWorld, RacesOnTheTrackLoadersCircuitAndItemField) {
  platform::ManualClock clock;
  platform::TaskQueue tasks(clock);
  SeededRandom random(4);
  testing::FakeModels models(tasks);
  world::WorldScene worldScene(false, 1.0f);
  world::TrackLoader loader(worldScene, models, tasks, {ItemsOnTrack::factory(random), {}});
  LoaderStage stage(loader);
  platform::MemoryStore store;
  store.values["skidlark.debug"] = "1";
  Game game(GameDeps{tasks,
                     clock,
                     stage,
                     models,
                     &store,
                     worldScene.scene.root.get(),
                     ViewObjects::of(worldScene, 1.0f),
                     {},
                     &random,
                     false});
  game.start(1100, 800);
  tasks.runUntilIdle();
  ASSERT_NE(game.debug()->items(), nullptr);
  EXPECT_EQ(game.state().phase, Phase::menu);
  EXPECT_EQ(game.debug()->itemView()->group()->parent(), worldScene.scene.root.get());
  game.debug()->startRace(2, Mode::race);
  tasks.runUntilIdle();
  EXPECT_EQ(game.state().phase, Phase::count);
  EXPECT_EQ(game.track()->def.name, "Night Ring");
  game.debug()->skipCount();
  clock.advanceMs(16);
  game.frame(clock.monotonicMs());
  game.debug()->setAuto(true);
  game.debug()->sim(5.0);
  // The player starts behind the line, so a positive distance shows that the autopilot has driven
  // the kart across it within the 5 s.
  EXPECT_GT(game.debug()->kart()->along, 0.0f);
  EXPECT_EQ(worldScene.menuDisc->visible, false);
}

}  // namespace
}  // namespace race

namespace race {
namespace {

// The queue outlives the first game and still holds its model loads and its timer. Running them
// afterwards must neither touch the destroyed game nor call the hook.
TEST(GameLifetime, LoadsAndTimersFinishingAfterTheGameAreIgnored) {
  platform::ManualClock clock;
  platform::TaskQueue tasks(clock);
  SeededRandom random(1);
  testing::FakeModels models(tasks);
  testing::FakeStage stage(tasks, random);
  struct CountingMeta final : GameMeta {
    void autoDaily() override { ++daily; }
    int daily = 0;
  } meta;
  GameHooks hooks;
  hooks.meta = &meta;
  {
    Game game(GameDeps{tasks, clock, stage, models, nullptr, nullptr, {}, hooks, &random, false});
    game.start(800, 600);
    tasks.runUntilIdle();
    game.chooseKart("kart-oodi");  // model loads still queued when the game goes
  }
  tasks.runUntilIdle();
  // 5 s is well beyond the 1.9 s at which the timer falls due, so a timer still live would fire
  // here and raise the count. The second game then shows that the same timer does fire while its
  // game exists.
  clock.advanceMs(5000);
  tasks.runPending();  // the daily-gift timer
  EXPECT_EQ(meta.daily, 0);

  Game game(GameDeps{tasks, clock, stage, models, nullptr, nullptr, {}, hooks, &random, false});
  game.start(800, 600);
  tasks.runUntilIdle();
  clock.advanceMs(1900);
  tasks.runPending();
  EXPECT_EQ(meta.daily, 1) << "1.9 s after the menu shows, while it still shows";
}

}  // namespace
}  // namespace race
