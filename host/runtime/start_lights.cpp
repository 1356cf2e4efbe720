/*
 * Works out from the game's phase and countdown which start lamps burn, and sets the visibility of
 * their nodes. `show` looks the nodes up only when needed, then applies the result of `litFor` by
 * index, so both must keep the same order: reds first, green last.
 */
#include "host/runtime/start_lights.h"

#include <string>

#include "content/start_lamps.h"

namespace host {

static_assert(StartLights::kLamps == content::kStartRedLamps.size() + 1);

StartLights::Lit StartLights::litFor(const race::GameState& state) {
  Lit lit{};
  if (state.phase == race::Phase::count) {
    const int shown = race::countdownNumber(state.countT);
    if (shown == 0) {
      lit.back() = true;
    } else {
      // 3 lights the first red, 2 the second beside it, 1 the third.
      const auto reds = content::kStartRedLamps.size() + 1 - static_cast<std::size_t>(shown);
      // With 2 showing, 3 + 1 - 2 = 2 reds, so lamps 0 and 1 light.
      for (std::size_t i = 0; i < reds && i < content::kStartRedLamps.size(); ++i) lit[i] = true;
    }
  } else if (state.phase == race::Phase::race || state.phase == race::Phase::done) {
    lit.back() = true;
  }
  return lit;
}

bool StartLights::find(gfx::Node& root) {
  for (std::size_t i = 0; i < kLamps; ++i) {
    const std::string_view name =
        i < content::kStartRedLamps.size() ? content::kStartRedLamps[i] : content::kStartGreenLamp;
    lamps_[i] = root.findShared(std::string(name));
    if (lamps_[i].expired()) return false;
  }
  return true;
}

void StartLights::show(gfx::Node& root, const void* circuit, const race::GameState& state) {
  if (state.phase == race::Phase::paused) return;
  const bool missing = lamps_.back().expired() || lamps_.front().expired();
  if ((missing || circuit != circuit_) && !find(root)) return;
  // Set only after a successful search, so when the circuit has changed, a failed search is
  // repeated on the next call.
  circuit_ = circuit;
  const Lit lit = litFor(state);
  for (std::size_t i = 0; i < kLamps; ++i) {
    if (auto lamp = lamps_[i].lock()) lamp->visible = lit[i];
  }
}

}  // namespace host
