/*
 * Boils the game's state down to a small scene each frame and hands it to the music director, then
 * updates the player. The scene is rebuilt from scratch every time, so nothing carries over here
 * between frames.
 */
#include "host/runtime/game_music.h"

#include <algorithm>
#include <cstdio>

#include "race/game.h"
#include "world/track.h"

namespace host {

namespace {

using Stage = ui::sound::MusicScene::Stage;

ui::sound::MusicScene sceneOf(const race::Game& game) {
  const race::GameState& s = game.state();
  ui::sound::MusicScene scene;
  switch (s.phase) {
    case race::Phase::menu: scene.stage = Stage::Menu; break;
    case race::Phase::count: scene.stage = Stage::Countdown; break;
    case race::Phase::race: scene.stage = Stage::Race; break;
    case race::Phase::paused: scene.stage = Stage::Paused; break;
    case race::Phase::done: scene.stage = Stage::Finished; break;
  }
  // The menu needs no circuit, lap or place, so those fields keep their defaults.
  if (scene.stage == Stage::Menu) return scene;
  if (const world::Track* track = game.track()) {
    const auto& defs = world::trackDefs();
    const auto found =
        std::find_if(defs.begin(), defs.end(), [&](const world::TrackDef& d) { return d.name == track->def.name; });
    // The track number is the position in trackDefs of the first entry with the same name; without
    // a match it stays at its default.
    if (found != defs.end()) scene.track = static_cast<int>(found - defs.begin());
  }
  // With 3 laps this holds once 2 are counted; a one-lap race never has a final lap.
  scene.finalLap = s.raceLaps > 1 && s.lapsCounted == s.raceLaps - 1;
  if (scene.stage == Stage::Finished) {
    const auto ranking = game.standings();
    const auto at = std::find(ranking.begin(), ranking.end(), game.player());
    // Places count from 1, and 0 means the player isn't in the standings.
    scene.place = at == ranking.end() ? 0 : static_cast<int>(at - ranking.begin()) + 1;
  }
  return scene;
}

}  // namespace

void GameMusic::frame(const race::Game& game) {
  director_.update(sceneOf(game));
  player_.update();
}

std::string GameMusic::describe() const {
  const ui::sound::Song* song = player_.song();
  platform::audio::AudioOutput* out = synth_.ctx();
  char buf[256];
  std::snprintf(buf, sizeof buf, "song=\"%s\" gain=%.3f ducked=%d lifted=%d level=%.4f", song ? song->name : "",
                player_.targetGain(), player_.ducked() ? 1 : 0, player_.lifted() ? 1 : 0,
                out ? out->context().outputLevel() : 0.0);
  return buf;
}

}  // namespace host
