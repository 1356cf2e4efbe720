// The order in which the running game hands out keys, on a headless game with the real screens,
// the real player-layer panel over them and the real menus: the open panel takes keys before the
// race and Escape closes the panel before it can reach the race; a binding waiting in the options
// takes the next key, and Escape there cancels it without leaving the options.
#include "host/runtime/input_router.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/runtime/meta_bridge.h"
#include "host/runtime/player_input.h"
#include "tests/ui/screens/presentation_rig.h"

namespace host {
namespace {

// Wires a real panel, bridge, menus and router onto the headless rig. Tests feed events through
// the router and then read the outcome from the panel, the game's phase or controls, and the
// options screen.
class RouterRig : public ::testing::Test {
 protected:
  // The rig starts unbooted because the panel and bridge need its overlay, store and screens, yet
  // the bridge must be in the options before boot() runs. The input and router come last, since
  // they are built from the finished pieces.
  RouterRig() {
    panel = std::make_unique<meta::MetaPanel>(meta::PanelDeps{.overlay = *rig.overlay,
                                                              .layer = rig.ui->metaLayer(),
                                                              .tasks = rig.tasks,
                                                              .clock = rig.clock,
                                                              .store = &rig.store,
                                                              .reducedMotion = true});
    bridge = std::make_unique<MetaBridge>(*panel, rig.store, nullptr, rig.clock, "https://game.example.test");
    rig.ui->setMetaLinks(bridge.get());
    rig.options.meta = bridge.get();
    rig.boot();
    input = std::make_unique<PlayerInput>(rig.ui->screens(), rig.overlay->clicks());
    // The lambda reads `panel` at each call, so the input has to go before the panel does.
    input->menus().setViewAbove([this] { return panel->view(); });
    router = std::make_unique<InputRouter>(InputTargets{*panel, *rig.overlay, *rig.ui, *input, rig.g(), uiScale});
  }
  // Reverse member order alone would destroy the panel before the rig, and so before the game. The
  // explicit resets take down the router and input first, then the game while the panel still
  // exists.
  ~RouterRig() override {
    router.reset();
    input.reset();
    rig.game.reset();
    panel.reset();
  }

  // Sends only the down event and runs one frame, so its effects are in place before the test
  // looks. The key stays down until release().
  void press(const std::string& name) {
    router->key(name, true, false);
    rig.frame();
  }
  void release(const std::string& name) {
    router->key(name, false, false);
    rig.frame();
  }
  // From the main menu to a circuit's countdown.
  void startRace() {
    ASSERT_TRUE(rig.click("Race"));
    ASSERT_TRUE(rig.click("Sunny Circuit"));
    rig.frames(3);
    ASSERT_EQ(rig.g().state().phase, race::Phase::count);
  }

  // Declared first so that it is destroyed last: the members below are built on its parts.
  ui::testing::PresentationRig rig{{.boot = false}};
  std::unique_ptr<meta::MetaPanel> panel;
  std::unique_ptr<MetaBridge> bridge;
  std::unique_ptr<PlayerInput> input;
  float uiScale = 1.0f;
  std::unique_ptr<InputRouter> router;
};

TEST_F(RouterRig, TheOpenPanelTakesKeysBeforeTheRaceAndEscapeClosesItBeforeItPauses) {
  startRace();
  press("ArrowUp");
  EXPECT_TRUE(rig.g().controls().held("ArrowUp")) << "with the panel closed the race gets the key";
  // Without this the key could still count as held from here, and the check under the open panel
  // would fail for the wrong reason.
  release("ArrowUp");

  panel->open("daily");
  ASSERT_TRUE(panel->isOpen());
  ASSERT_EQ(rig.g().state().phase, race::Phase::paused) << "the race waits under the panel";
  for (const char* key : {"ArrowUp", "w", "Space"}) {
    press(key);
    EXPECT_FALSE(rig.g().controls().held(key)) << key << " reached the race under the open panel";
    release(key);
  }

  press("Escape");
  EXPECT_FALSE(panel->isOpen()) << "the first Escape closes the panel";
  EXPECT_EQ(rig.g().state().phase, race::Phase::paused) << "and goes no further";
  release("Escape");

  press("Escape");
  // Resuming returns to the interrupted phase, here still the countdown, because only a few frames
  // have run since startRace().
  EXPECT_EQ(rig.g().state().phase, race::Phase::count) << "the next Escape takes the race up again";
  press("Escape");
  EXPECT_EQ(rig.g().state().phase, race::Phase::paused) << "and the one after pauses it";
}

TEST_F(RouterRig, APadsStartUnderTheOpenPanelClosesItAndLeavesTheRacePaused) {
  startRace();
  platform::PadEvent added;
  added.kind = platform::PadEvent::Kind::Added;
  router->pad(added);
  // Enough frames to run the countdown out, so this test pauses a moving race rather than a
  // countdown.
  rig.frames(300);
  ASSERT_EQ(rig.g().state().phase, race::Phase::race);
  // From the second view on, the race is already paused by the round before; opening a view must
  // leave it so.
  for (const char* view : {"daily", "season", "shop"}) {
    panel->open(view);
    rig.frame();
    ASSERT_TRUE(panel->isOpen()) << view;
    ASSERT_EQ(rig.g().state().phase, race::Phase::paused) << view;
    // Both the press and the release go through, each with its own frame, so neither may resume
    // the race after the panel closes.
    for (bool down : {true, false}) {
      platform::PadEvent start;
      start.control = "start";
      start.down = down;
      router->pad(start);
      rig.frame();
    }
    EXPECT_FALSE(panel->isOpen()) << "Start closes the " << view << " view as Escape does";
    EXPECT_EQ(rig.g().state().phase, race::Phase::paused) << "and the race still waits after the " << view << " view";
  }
}

TEST_F(RouterRig, ABindingWaitingInTheOptionsTakesTheNextKey) {
  ASSERT_TRUE(rig.click("Options"));
  ASSERT_TRUE(rig.click("Controls"));
  ui::OptionsScreen& options = rig.ui->options();
  options.startCapture(race::Device::keyboard, race::Action::brake);
  // The capture must consume Enter: it ends, and the binding table then maps that key to the
  // brake.
  press("Enter");
  EXPECT_FALSE(options.capturing());
  EXPECT_EQ(rig.g().settings().bindings.actionFor(race::Device::keyboard, "Enter"), race::Action::brake);

  options.startCapture(race::Device::keyboard, race::Action::brake);
  press("Escape");
  EXPECT_FALSE(options.capturing()) << "Escape cancelled the capture";
  ASSERT_NE(rig.card(), nullptr);
  EXPECT_TRUE(rig.card()->hasClass("options")) << "and did not also leave the options";

  press("Escape");
  // Leaving the options may leave no card at all, so a null card also counts as having gone back.
  EXPECT_FALSE(rig.card() && rig.card()->hasClass("options")) << "the next Escape goes back";
}

}  // namespace
}  // namespace host
