// The start lamps follow the countdown: dark on the menu, a red more for each of 3, 2 and 1, the
// green alone from GO on, untouched by a pause, and found again in a circuit loaded later.
#include <gtest/gtest.h>

#include "content/start_lamps.h"
#include "host/runtime/start_lights.h"

namespace {

using host::StartLights;
using race::GameState;
using race::Phase;

GameState at(Phase phase, double countT = 0.0) {
  GameState s;
  s.phase = phase;
  s.countT = countT;
  return s;
}

// A gantry as the model loader makes it: a group per lamp, with the lens meshes below it.
gfx::NodePtr gantry() {
  auto root = gfx::Node::group("gantry");
  auto model = gfx::Node::group("overheadLights");
  root->add(model);
  auto lamp = [&](std::string_view name) {
    auto node = gfx::Node::group(std::string(name));
    node->add(gfx::Node::group(std::string(name)));
    model->add(node);
  };
  for (std::string_view name : content::kStartRedLamps) lamp(name);
  lamp(content::kStartGreenLamp);
  return root;
}

StartLights::Lit shown(gfx::Node& root) {
  StartLights::Lit lit{};
  for (std::size_t i = 0; i < content::kStartRedLamps.size(); ++i)
    lit[i] = root.find(std::string(content::kStartRedLamps[i]))->visible;
  lit.back() = root.find(std::string(content::kStartGreenLamp))->visible;
  return lit;
}

TEST(StartLights, LightInStepWithTheCountdownsNumbers) {
  struct Case {
    Phase phase;
    double countT;
    StartLights::Lit lit;
  };
  const Case cases[] = {
      {Phase::menu, 0.0, {false, false, false, false}},
      {Phase::count, 3.4, {true, false, false, false}},  // "3" as the countdown starts
      {Phase::count, 2.0001, {true, false, false, false}},
      {Phase::count, 2.0, {true, true, false, false}},  // "2"
      {Phase::count, 1.0, {true, true, true, false}},   // "1"
      {Phase::count, 0.2501, {true, true, true, false}},
      {Phase::count, 0.25, {false, false, false, true}},  // "GO!"
      {Phase::race, 0.0, {false, false, false, true}},
      {Phase::done, 0.0, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    const GameState state = at(c.phase, c.countT);
    EXPECT_EQ(StartLights::litFor(state), c.lit) << race::phaseName(c.phase) << " " << c.countT;
    // The lamps light with the number the HUD shows.
    if (c.phase == Phase::count) {
      const int number = race::countdownNumber(c.countT);
      EXPECT_EQ(c.lit.back(), number == 0) << c.countT;
    }
  }
}

TEST(StartLights, ShowsTheLampsOfTheLoadedGantryAndKeepsThemThroughAPause) {
  auto scene = gfx::Node::group("scene");
  StartLights lights;
  const int circuitA = 0, circuitB = 0;

  // Before the scenery is in there is nothing to light, and nothing goes wrong.
  lights.show(*scene, &circuitA, at(Phase::menu));

  auto first = gantry();
  scene->add(first);
  lights.show(*scene, &circuitA, at(Phase::menu));
  EXPECT_EQ(shown(*first), (StartLights::Lit{false, false, false, false}));
  lights.show(*scene, &circuitA, at(Phase::count, 1.5));
  EXPECT_EQ(shown(*first), (StartLights::Lit{true, true, false, false}));
  lights.show(*scene, &circuitA, at(Phase::paused, 1.5));
  EXPECT_EQ(shown(*first), (StartLights::Lit{true, true, false, false}));

  // Another circuit brings its own gantry; the old one is gone from the scene.
  scene->remove(first);
  auto second = gantry();
  scene->add(second);
  lights.show(*scene, &circuitB, at(Phase::race));
  EXPECT_EQ(shown(*second), (StartLights::Lit{false, false, false, true}));
}

}  // namespace
