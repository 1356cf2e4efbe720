// The start gantry's lamps in step with the countdown: dark on the menu, one red more as each of
// 3, 2 and 1 shows, then the reds out and the green lit from GO until the race is over. It reads
// the game's state and shows or hides the lamp nodes of the gantry model (content/start_lamps.h);
// a pause leaves them as they are. The gantry arrives with the circuit's scenery, so the lamps are
// looked up again while they are missing or after the circuit changed.
#pragma once

#include <array>
#include <memory>

#include "platform/gfx/scene.h"
#include "race/game_state.h"

namespace host {

class StartLights {
 public:
  static constexpr std::size_t kLamps = 4;  // three reds, then the green
  using Lit = std::array<bool, kLamps>;

  // Which lamps burn in that state of the game.
  static Lit litFor(const race::GameState& state);

  // Finds the lamps under `root` when needed and shows those lit for `state`; `circuit` is
  // anything that changes when another circuit loads.
  void show(gfx::Node& root, const void* circuit, const race::GameState& state);

 private:
  bool find(gfx::Node& root);

  std::array<std::weak_ptr<gfx::Node>, kLamps> lamps_;
  const void* circuit_ = nullptr;
};

}  // namespace host
