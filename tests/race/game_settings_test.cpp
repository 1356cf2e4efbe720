// The settings record: each bad field falls back alone, fields of a newer version survive a
// write, and the game reads, applies and keeps the settings across a restart.
#include "race/game_settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "race/debug_handle.h"
#include "race/kart.h"
#include "race_fixtures.h"

namespace race {
namespace {

using nlohmann::json;

TEST(GameSettings, EachBadFieldFallsBackAloneAndTheOthersStay) {
  struct Case {
    const char* field;
    json bad;
  };
  const Case cases[] = {
      {"master", 101},
      {"master", -1},
      {"master", "loud"},
      {"effects", nullptr},
      {"music", 1e300},
      {"quality", "ultra"},
      {"quality", 2},
      {"vsync", "yes"},
      {"frameCap", 75},
      {"frameCap", -30},
      {"hudScale", 79},
      {"hudScale", 151},
      {"motion", "sometimes"},
      {"camera", "cockpit"},
      {"autoAccelerate", 1},
      {"steeringAssist", "on"},
      {"deadzone", 41},
      {"sensitivity", 49},
      {"sensitivity", 201},
      {"rumble", json::array()},
      {"keys", "wasd"},
      {"keys", {{"left", "a"}}},
      {"keys", {{"left", json::array()}}},
      {"keys", {{"left", {"a"}}, {"right", {"a"}}}},
      {"pad", {{"pause", {"back"}}}},
  };
  // A stored record with every field off its default.
  const json changed = {{"master", 40},
                        {"effects", 30},
                        {"music", 20},
                        {"quality", "low"},
                        {"vsync", false},
                        {"frameCap", 60},
                        {"hudScale", 120},
                        {"motion", "reduced"},
                        {"camera", "high"},
                        {"autoAccelerate", true},
                        {"steeringAssist", true},
                        {"deadzone", 25},
                        {"sensitivity", 150},
                        {"rumble", false},
                        {"keys", {{"accelerate", {"i"}}, {"brake", {"k"}}}},
                        {"pad", {{"drift", {"lt", "rb"}}, {"brake", {"b", "dpdown"}}}}};
  const GameSettings good = GameSettings::parse(changed.dump());
  ASSERT_EQ(good.masterVolume, 40);
  ASSERT_EQ(good.quality, QualityChoice::low);
  ASSERT_EQ(good.bindings.actionFor(Device::keyboard, "i"), Action::accelerate);
  ASSERT_EQ(good.bindings.actionFor(Device::pad, "lt"), Action::drift);
  const GameSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.bad.dump());
    json stored = changed;
    stored[c.field] = c.bad;
    GameSettings expected = good;
    const GameSettings parsed = GameSettings::parse(stored.dump());
    // Only the bad field is the default; everything else is as stored.
    const std::string f = c.field;
    if (f == "master") expected.masterVolume = defaults.masterVolume;
    if (f == "effects") expected.effectsVolume = defaults.effectsVolume;
    if (f == "music") expected.musicVolume = defaults.musicVolume;
    if (f == "quality") expected.quality = defaults.quality;
    if (f == "vsync") expected.vsync = defaults.vsync;
    if (f == "frameCap") expected.frameCap = defaults.frameCap;
    if (f == "hudScale") expected.hudScale = defaults.hudScale;
    if (f == "motion") expected.motion = defaults.motion;
    if (f == "camera") expected.camera = defaults.camera;
    if (f == "autoAccelerate") expected.autoAccelerate = defaults.autoAccelerate;
    if (f == "steeringAssist") expected.steeringAssist = defaults.steeringAssist;
    if (f == "deadzone") expected.deadzone = defaults.deadzone;
    if (f == "sensitivity") expected.sensitivity = defaults.sensitivity;
    if (f == "rumble") expected.rumble = defaults.rumble;
    if (f == "keys") expected.bindings.resetDevice(Device::keyboard);
    if (f == "pad") expected.bindings.resetDevice(Device::pad);
    EXPECT_EQ(parsed, expected);
  }
}

TEST(GameSettings, NotAnObjectGivesTheDefaults) {
  for (const char* text : {"", "nul", "[1,2]", "42", "{\"master\":", "\"text\""})
    EXPECT_EQ(GameSettings::parse(text), GameSettings{}) << text;
}

TEST(GameSettings, FieldsOfANewerVersionAreWrittenBackAtEachLevel) {
  const json stored = {{"master", 55},
                       {"splitScreen", {{"players", 2}}},
                       {"ghosts", {1, 2, 3}},
                       {"keys", {{"left", {"j"}}, {"horn", {"h"}}, {"lookBack", {{"key", "b"}, {"hold", true}}}}},
                       {"pad", {{"horn", {"rs"}}, {"drift", {"lb"}}}}};
  const GameSettings s = GameSettings::parse(stored.dump());
  EXPECT_EQ(s.masterVolume, 55);
  EXPECT_TRUE(s.bindings.bound(Device::keyboard, Action::left, "j"));
  EXPECT_EQ(s.bindings.actionFor(Device::keyboard, "h"), std::nullopt) << "a newer action binds nothing here";
  const json written = json::parse(s.toJson());
  EXPECT_EQ(written["splitScreen"], stored["splitScreen"]);
  EXPECT_EQ(written["ghosts"], stored["ghosts"]);
  EXPECT_EQ(written["keys"]["left"], json({"j"}));
  EXPECT_EQ(written["keys"]["horn"], stored["keys"]["horn"]);
  EXPECT_EQ(written["keys"]["lookBack"], stored["keys"]["lookBack"]);
  EXPECT_EQ(written["pad"]["horn"], stored["pad"]["horn"]);
  EXPECT_EQ(written["pad"]["drift"], json({"lb"}));
  EXPECT_EQ(GameSettings::parse(s.toJson()), s) << "a written record reads back the same";

  // A rebinding and a reset change the known actions and keep the newer ones.
  GameSettings changed = s;
  ASSERT_TRUE(changed.bindings.bind(Device::keyboard, Action::left, "h"));
  changed.bindings.resetDevice(Device::pad);
  const json rewritten = json::parse(changed.toJson());
  EXPECT_EQ(rewritten["keys"]["left"].front(), "h");
  EXPECT_EQ(rewritten["keys"]["horn"], stored["keys"]["horn"]);
  EXPECT_EQ(rewritten["pad"]["horn"], stored["pad"]["horn"]);
}

TEST(GameSettings, ANewerActionSurvivesABadTableOfTheSameDevice) {
  // The known part of the table is unusable (one key bound twice): its defaults come back, the
  // newer action stays.
  const json stored = {{"keys", {{"left", {"a"}}, {"right", {"a"}}, {"horn", {"h"}}}}};
  const GameSettings s = GameSettings::parse(stored.dump());
  EXPECT_EQ(s.bindings, InputBindings{});
  EXPECT_EQ(json::parse(s.toJson())["keys"]["horn"], json({"h"}));
}

TEST(GameSettings, ClampedBringsEveryNumberIntoRange) {
  GameSettings s;
  s.masterVolume = 140;
  s.effectsVolume = -5;
  s.frameCap = 70;
  s.hudScale = 10;
  s.deadzone = 90;
  s.sensitivity = 500;
  const GameSettings c = s.clamped();
  EXPECT_EQ(c.masterVolume, 100);
  EXPECT_EQ(c.effectsVolume, 0);
  EXPECT_EQ(c.frameCap, 60);
  EXPECT_EQ(c.hudScale, GameSettings::kMinHudScale);
  EXPECT_EQ(c.deadzone, GameSettings::kMaxDeadzone);
  EXPECT_EQ(c.sensitivity, GameSettings::kMaxSensitivity);
}

using testing::GameRig;

TEST(GameSettingsInGame, ChangesApplyAtOnceAndSurviveARestart) {
  auto rig = std::make_unique<GameRig>();
  rig->startRace(0);
  GameSettings s = rig->game->settings();
  EXPECT_EQ(s, GameSettings{}) << "nothing stored: the defaults";
  s.autoAccelerate = true;
  s.bindings.bind(Device::keyboard, Action::left, "j");
  s.masterVolume = 250;  // clamped on the way in
  s.musicVolume = 40;
  s.effectsVolume = 70;
  rig->game->changeSettings(s);
  rig->settle();
  EXPECT_EQ(rig->game->settings().masterVolume, 100);
  EXPECT_EQ(rig->sound.volumes, (std::array<double, 3>{1.0, 0.4, 0.7})) << "the volumes reach the sound at once";
  EXPECT_EQ(rig->game->controls().readInput({}).throttle, 1.0f) << "auto-accelerate at once";
  rig->game->keyDown("j");
  EXPECT_EQ(rig->game->controls().readInput({}).steer, -1.0f) << "the new key at once";

  // A second game on the same store starts with them.
  GameRig second;
  second.game.reset();
  second.store.values = rig->store.values;
  rig.reset();
  second.game = std::make_unique<Game>(GameDeps{second.tasks,
                                                second.clock,
                                                second.stage,
                                                second.models,
                                                &second.store,
                                                second.scene.root.get(),
                                                {},
                                                {},
                                                &second.random});
  second.game->start(800, 600);
  EXPECT_TRUE(second.game->settings().autoAccelerate);
  EXPECT_EQ(second.game->settings().bindings.actionFor(Device::keyboard, "j"), Action::left);
}

TEST(GameSettingsInGame, AnUnreadableStoreGivesDefaultsAndAFailedWriteKeepsThemForTheRun) {
  GameRig rig;
  rig.store.failing = true;
  GameSettings s = rig.game->settings();
  s.deadzone = 30;
  rig.game->changeSettings(s);
  rig.settle();
  EXPECT_EQ(rig.game->settings().deadzone, 30);
}

TEST(GameSettingsInGame, AFixedQualityHoldsThroughASlowStretch) {
  GameRig rig;
  rig.startRace(0);
  rig.runCountdown();
  GameSettings s = rig.game->settings();
  s.quality = QualityChoice::medium;
  rig.game->changeSettings(s);
  EXPECT_EQ(rig.game->debug()->quality(), 1);
  for (int i = 0; i < 600; ++i) rig.game->debug()->adaptQuality(0.05f, 10.0, true);
  EXPECT_EQ(rig.game->debug()->quality(), 1) << "never lowered while fixed";
  s.quality = QualityChoice::high;
  rig.game->changeSettings(s);
  EXPECT_EQ(rig.game->debug()->quality(), 2) << "raised again when asked";
  EXPECT_TRUE(rig.render.shadows);
  s.quality = QualityChoice::automatic;
  rig.game->changeSettings(s);
  for (int i = 0; i < 200; ++i) rig.game->debug()->adaptQuality(0.05f, 10.0, true);
  EXPECT_EQ(rig.game->debug()->quality(), 0) << "Auto follows the ladder again";
}

// Reduced motion, as the system asks or as the player chose, calms the menu camera's orbit, the
// field of view that widens with speed and boost, and the speed lines; and changes at once.
TEST(GameSettingsInGame, ReducedMotionCalmsTheOrbitTheWideningViewAndTheSpeedLines) {
  struct Case {
    MotionChoice choice;
    bool systemAsks;
    bool calm;
  };
  const Case cases[] = {{MotionChoice::system, false, false},
                        {MotionChoice::system, true, true},
                        {MotionChoice::reduced, false, true},
                        {MotionChoice::full, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(motionName(c.choice)) + (c.systemAsks ? ", the system asks" : ""));
    GameRig rig;
    rig.systemReducedMotion = c.systemAsks;
    rig.restart();
    GameSettings s = rig.game->settings();
    s.motion = c.choice;
    rig.game->changeSettings(s);

    rig.frame();
    const float from = rig.game->camera().orbit;
    rig.frames(60);
    const float turned = rig.game->camera().orbit - from;  // radians in a second
    EXPECT_NEAR(turned, c.calm ? CameraRig::kCalmOrbitRate : 0.25f, 0.01f) << "the menu camera's orbit";

    rig.startRace(0);
    rig.runCountdown();
    Kart& kart = *rig.game->debug()->kart();
    for (int i = 0; i < 30; ++i) {
      kart.speed = 30.0f;
      kart.boostT = 1.0f;
      rig.frame();
    }
    EXPECT_EQ(rig.hud.speedLines, !c.calm) << "speed lines on a boost";
    const float base = CameraRig::kBaseFov;
    if (c.calm)
      EXPECT_NEAR(rig.game->camera().fov, base, 0.01f) << "the field of view stays put";
    else
      EXPECT_GT(rig.game->camera().fov, base + 5.0f) << "the field of view widens";

    // The other way round in the middle of the race, at once.
    s.motion = c.calm ? MotionChoice::full : MotionChoice::reduced;
    rig.game->changeSettings(s);
    kart.boostT = 1.0f;
    rig.frame();
    EXPECT_EQ(rig.hud.speedLines, c.calm) << "switched in the race";
  }
}

}  // namespace
}  // namespace race
