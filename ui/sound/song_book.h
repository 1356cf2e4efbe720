// The game's songs: a theme for the menu, one for each circuit, and the four stingers.
#pragma once

#include "ui/sound/song.h"

namespace ui::sound {

enum class Stinger : std::uint8_t {
  Start,     // on GO
  FinalLap,  // the final lap begins
  Podium,    // a finish in the top three
  Finish,    // a finish below
};

const Song& menuSong();
// The song of circuit `index` in the track table's order (Sunny Circuit, Sunset Speedway, Night
// Ring); nullptr for an index without one.
const Song* circuitSong(int index);
const Song& stingerSong(Stinger stinger);

}  // namespace ui::sound
