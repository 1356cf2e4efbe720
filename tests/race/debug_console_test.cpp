// The debug console: a scripted session and the answers to bad input.
#include <gtest/gtest.h>

#include "race/debug_console.h"
#include "race/debug_handle.h"
#include "race_fixtures.h"

namespace race {
namespace {

using testing::GameRig;

// A whole time trial through the console alone. The lap count is cut to 1 before the simulation so
// that sim 90 can reach the finish, and the manual override is cleared before the automatic
// driving is turned on.
TEST(DebugConsole, DrivesARaceFromCommandLines) {
  GameRig rig;
  platform::CommandTable console;
  addRaceCommands(*rig.game, console);
  EXPECT_EQ(console.execute("start 1 trial"), "starting track 1 in mode trial");
  rig.settle();
  EXPECT_EQ(console.execute("laps 1"), "laps 1");
  EXPECT_EQ(console.execute("skip"), "countdown skipped");
  rig.frame();
  EXPECT_EQ(rig.game->state().phase, Phase::race);
  EXPECT_EQ(console.execute("override throttle=1 steer=0.5"), "override set");
  EXPECT_EQ(*rig.game->debug()->override().steer, 0.5f);
  EXPECT_EQ(console.execute("override clear"), "override cleared");
  EXPECT_EQ(console.execute("auto on"), "auto on");
  // rfind with position 0 can match only at the very start, so this tests a prefix and leaves the
  // rest of the answer free.
  EXPECT_EQ(console.execute("sim 90").rfind("phase=done", 0), 0u) << "one lap of Sunset Speedway";
  EXPECT_NE(console.execute("game").find("mode=trial"), std::string::npos);
  EXPECT_NE(console.execute("kart").find("finished=1"), std::string::npos);
  EXPECT_EQ(console.execute("standings").rfind("1. You", 0), 0u);
  EXPECT_EQ(console.execute("menu"), "menu");
  EXPECT_EQ(rig.game->state().phase, Phase::menu);
}

TEST(DebugConsole, KeysItemsAndPause) {
  GameRig rig;
  platform::CommandTable console;
  addRaceCommands(*rig.game, console);
  rig.game->keyDown("2");  // the debug key starts a race on circuit 1
  rig.settle();
  EXPECT_EQ(rig.game->track()->def.name, "Sunset Speedway");
  console.execute("skip");
  rig.frame();
  // The 3 picks the kart, so the item command below fires the oil that give has just handed to
  // that same kart, and one slick is left.
  EXPECT_EQ(console.execute("give oil 3"), "gave oil to Pixie");
  EXPECT_EQ(console.execute("item 3"), "fired");
  EXPECT_EQ(rig.game->debug()->items()->slicks.size(), 1u);
  console.execute("press ArrowUp");
  EXPECT_EQ(rig.game->controls().readInput({}).throttle, 1.0f);
  console.execute("release ArrowUp");
  EXPECT_EQ(rig.game->controls().readInput({}).throttle, 0.0f);
  EXPECT_EQ(console.execute("press Escape"), "pressed Escape");
  EXPECT_EQ(rig.game->state().phase, Phase::paused);
  // The pause command toggles: Escape has already paused the race, so here it resumes.
  EXPECT_EQ(console.execute("pause"), "phase=race");
}

TEST(DebugConsole, BadCommandsSayWhatIsWrong) {
  GameRig rig;
  platform::CommandTable console;
  addRaceCommands(*rig.game, console);
  // The values nan and inf are refused although common number parsers accept them, and skip is
  // refused while no race is running. The phase checked afterwards shows that none of these lines
  // started one.
  for (const char* line :
       {"start 7", "start 0 fast", "sim", "sim -1", "sim lots", "sim nan", "sim inf", "auto maybe", "override steer=2",
        "override speed=1", "laps 0", "kart 9", "give cake", "skip", "teleport", "ghost LUM-12345", "ghost friend"}) {
    EXPECT_EQ(console.execute(line).rfind("error:", 0), 0u) << line;
  }
  EXPECT_EQ(rig.game->state().phase, Phase::menu);
  EXPECT_EQ(console.execute("   "), "");
  EXPECT_EQ(console.execute("ghost target"), "opponent=target racing=none");
  // The code may be typed with a space before its last group; the answer joins the parts with a
  // hyphen.
  EXPECT_EQ(console.execute("ghost RIDE-ABCDE 12345"), "opponent=friend friend=RIDE-ABCDE-12345 racing=none");

  // A start sent while the game is still booting is refused, not dropped behind a "starting".
  ViewObjects view;
  view.camera = &rig.cameraNode;
  view.render = &rig.render;
  Game booting(GameDeps{
      rig.tasks, rig.clock, rig.stage, rig.models, &rig.store, rig.scene.root.get(), view, {}, &rig.random, false});
  booting.start(1100, 800);
  platform::CommandTable early;
  addRaceCommands(booting, early);
  EXPECT_EQ(early.execute("start 0").rfind("error:", 0), 0u);
  // The second game was built on the rig's own tasks, so settling the rig also finishes its boot.
  rig.settle();
  EXPECT_EQ(early.execute("start 0"), "starting track 0 in mode race");

  GameRig off(false);
  platform::CommandTable offConsole;
  addRaceCommands(*off.game, offConsole);
  // The commands can still be registered without the hook, but start then answers with an error.
  EXPECT_EQ(offConsole.execute("start"), "error: the debug hook is off");
  off.game->keyDown("1");
  off.settle();
  EXPECT_EQ(off.game->state().phase, Phase::menu) << "no debug keys without the hook";
}

}  // namespace
}  // namespace race
