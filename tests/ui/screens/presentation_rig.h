// A whole game headless with the real presentation attached: the race layer's stand-ins for
// models and circuits, a memory store, the overlay laid out at 1100 × 800 with the interface
// font, and helpers to click what a player would click and to run a race to its end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "../../race/race_fixtures.h"
#include "platform/overlay/overlay.h"
#include "platform/overlay/text_engine.h"
#include "ui/screens/presentation.h"

namespace ui::testing {

overlay::TextEngine& sharedText();

struct RigOptions {
  bool coarsePointer = false;
  bool boot = true;                    // construct and start the game right away
  race::GameMeta* meta = nullptr;      // the meta layer's stand-in, when a test watches it
  race::GameGhosts* ghosts = nullptr;  // the game server's ghosts, when a test has them
  std::function<void()> quit = {};     // the host's way to close the game, if any
};

class PresentationRig {
 public:
  explicit PresentationRig(RigOptions options = {});
  ~PresentationRig();

  // Constructs the game on the store as it is now and runs its boot task.
  void boot();
  // One displayed frame `ms` after the previous one, the timers that came due, then a layout.
  void frame(double ms = 1000.0 / 60.0);
  void frames(int n, double ms = 1000.0 / 60.0);
  void wait(double ms);
  // Lays the overlay out at the clock's time and paints it.
  void layout();

  // The first shown element whose text is `text`, or null.
  overlay::Element* find(const std::string& text);
  overlay::Element* card() { return ui->screens().card(); }
  // Clicks the middle of the element with that text, as a mouse would; false if not there.
  bool click(const std::string& text);
  bool clickElement(overlay::Element* e);
  // Presses and releases the pointer on an element.
  void press(overlay::Element* e, int pointer = 0);
  void release(overlay::Element* e, int pointer = 0);

  // From the countdown on: fewer laps, the autopilot, simulated seconds until the player is in.
  void driveToFinish(int laps = 1);
  // Runs until the results card shows (1.6 s after the finish).
  void waitForResults();
  // A race from the track card to its results card.
  void raceTrack(const std::string& trackName, int laps = 1);

  race::Game& g() { return *game; }
  bool uiHas(const std::string& cls) { return ui->screens().ui().hasClass(cls); }

  RigOptions options;
  platform::ManualClock clock;
  platform::TaskQueue tasks{clock};
  race::SeededRandom random{7};
  race::testing::FakeModels models{tasks};
  race::testing::FakeStage stage{tasks, random};
  gfx::Scene scene;
  gfx::Camera cameraNode;
  world::RenderSettings render;
  race::testing::RecordingSound sound;
  platform::MemoryStore store;
  overlay::Stylesheet sheet;
  std::unique_ptr<overlay::Overlay> overlay;
  std::unique_ptr<Presentation> ui;
  std::unique_ptr<race::Game> game;
  std::map<std::string, platform::Bytes> content;
};

// The text of an element and everything under it, in document order.
std::string deepText(const overlay::Element& e);
// The whole texts of an element's children, in order.
std::vector<std::string> childTexts(const overlay::Element& e);

}  // namespace ui::testing
