// What the game asks of the machine it runs on beyond the screens and the sound: putting the
// player's settings into effect where they belong to the platform (vertical sync, the frame cap,
// the interface's scale) and shaking the game controller.
#pragma once

namespace race {

struct GameSettings;

class GameDevice {
 public:
  virtual ~GameDevice() = default;
  // The settings changed (and once at start-up).
  virtual void applySettings(const GameSettings& settings) { (void)settings; }
  // A short shake of the controller in the player's hands: `strength` 0 .. 1.
  virtual void rumble(float strength, int milliseconds) { (void)strength, (void)milliseconds; }
};

}  // namespace race
