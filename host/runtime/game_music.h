// The game's music as the running game hears it: the music player on the synthesiser's graph,
// and its director fed every frame with what the game is doing (the phase, the circuit, the
// final lap and the player's place at the finish).
#pragma once

#include <string>

#include "ui/sound/music_director.h"
#include "ui/sound/music_player.h"

namespace race {
class Game;
}

namespace host {

class GameMusic {
 public:
  explicit GameMusic(ui::sound::SoundSynth& synth) : synth_(synth), player_(synth), director_(player_) {}

  // After the game's frame: follows the game and schedules the next bar.
  void frame(const race::Game& game);
  ui::sound::MusicPlayer& player() { return player_; }
  // For the debug console: the song, the music gain it heads for, the mix and the RMS level of
  // everything the output has played over the last tenth of a second.
  std::string describe() const;

 private:
  ui::sound::SoundSynth& synth_;
  ui::sound::MusicPlayer player_;
  ui::sound::MusicDirector director_;
};

}  // namespace host
