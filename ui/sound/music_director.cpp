#include "ui/sound/music_director.h"

#include "ui/sound/song_book.h"

namespace ui::sound {

using Stage = MusicScene::Stage;

void MusicDirector::update(const MusicScene& scene) {
  if (last_ && *last_ == scene) return;
  const Stage before = last_ ? last_->stage : Stage::Menu;
  const bool entered = !last_ || before != scene.stage;
  last_ = scene;
  music_.setDucked(scene.stage == Stage::Paused || scene.stage == Stage::Finished);
  switch (scene.stage) {
    case Stage::Menu:
      music_.setLifted(false);
      music_.play(&menuSong());
      break;
    case Stage::Countdown:
      if (entered) {
        music_.setLifted(false);
        music_.fadeOut();
      }
      break;
    case Stage::Race:
      // GO from the countdown, or a race whose countdown ended between two frames (its start
      // and its end handled before the game's next frame) straight from the menu or results.
      if (entered && before != Stage::Paused) {
        if (before != Stage::Countdown) music_.setLifted(false);
        const Song& start = stingerSong(Stinger::Start);
        music_.stinger(start);
        music_.play(circuitSong(scene.track), MusicPlayer::length(start), false);
      }
      if (scene.finalLap && !music_.lifted()) {
        music_.stinger(stingerSong(Stinger::FinalLap));
        music_.setLifted(true);
      }
      break;
    case Stage::Paused: break;
    case Stage::Finished:
      if (entered) {
        const Song& finish = stingerSong(scene.place >= 1 && scene.place <= 3 ? Stinger::Podium : Stinger::Finish);
        music_.setLifted(false);
        music_.fadeOut();
        music_.stinger(finish);
        music_.play(&menuSong(), MusicPlayer::length(finish) + kAfterStinger);
      }
      break;
  }
}

}  // namespace ui::sound
