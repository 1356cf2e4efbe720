// Chooses what the music plays from what the game is doing, once a frame: the menu theme on the
// menus, silence through the countdown, the start stinger on GO and the circuit's song straight
// after it, the final-lap stinger with the song lifted, a finish stinger as the song fades out
// and the menu theme coming back under the results card. The pause and results cards duck the
// music.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/sound/music_player.h"

namespace ui::sound {

struct MusicScene {
  enum class Stage : std::uint8_t { Menu, Countdown, Race, Paused, Finished };
  Stage stage = Stage::Menu;
  int track = -1;         // the circuit raced, in the track table's order
  bool finalLap = false;  // the player's kart is on its last lap
  int place = 0;          // once finished: the player's place, 1 for the winner

  friend bool operator==(const MusicScene&, const MusicScene&) = default;
};

class MusicDirector {
 public:
  // The pause after a finish stinger before the menu theme comes back.
  static constexpr double kAfterStinger = 0.5;

  explicit MusicDirector(MusicPlayer& music) : music_(music) {}

  void update(const MusicScene& scene);

 private:
  MusicPlayer& music_;
  std::optional<MusicScene> last_;
};

}  // namespace ui::sound
