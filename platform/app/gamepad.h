// Game controllers: SDL's game-controller layer (one button layout for every known pad), opened
// as they are plugged in and closed as they go, with the sticks and triggers turned into
// pressed and released controls so that the layers above see only buttons.
//
// Control names: "a", "b", "x", "y", "back", "start", "lb", "rb" (shoulders), "lt", "rt"
// (triggers), "dpup", "dpdown", "dpleft", "dpright", and "stickup", "stickdown", "stickleft",
// "stickright" for the left stick. A stick or trigger counts as pressed past half way and as
// released below a third, so a resting stick near the threshold does not flicker; how far it is
// pushed is reported too, as Axis events ("leftx", "lefty" -1 .. 1, "lt", "rt" 0 .. 1), for
// whoever reads it in proportion.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

union SDL_Event;

namespace platform {

// The button layout a controller's maker prints, for the names and colours shown to the player.
enum class PadFamily { xbox, playstation, nintendo, other };

struct PadEvent {
  enum class Kind { Control, Added, Removed, Axis };
  Kind kind = Kind::Control;
  std::string control;  // for Kind::Control and Kind::Axis
  bool down = false;
  std::int32_t pad = 0;                 // SDL's instance id
  float value = 0.0f;                   // for Kind::Axis
  PadFamily family = PadFamily::other;  // for Kind::Added and Kind::Control
};

class Gamepads {
 public:
  // Starts SDL's game-controller subsystem; pads already plugged in arrive as Added events.
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Turns one SDL event into pad events (appended to `out`); false when it is no pad event.
  bool translate(const SDL_Event& e, std::vector<PadEvent>& out);
  std::size_t connected() const { return pads_.size(); }
  // A short shake of every connected controller that can (strength 0 .. 1); false when none can.
  bool rumble(float strength, int milliseconds);

  // Where a stick or trigger (0..1 of its travel) counts as pressed, and as released again.
  static constexpr float kPress = 0.5f;
  static constexpr float kRelease = 0.33f;

 private:
  struct Pad {
    void* controller = nullptr;        // SDL_GameController
    std::map<std::string, bool> held;  // axis-made controls
    PadFamily family = PadFamily::other;
  };
  void axis(std::int32_t id, Pad& pad, int axisIndex, float value, std::vector<PadEvent>& out);

  bool ready_ = false;
  std::map<std::int32_t, Pad> pads_;
};

// A pad that exists only in software (SDL's virtual joystick with the game-controller layout),
// for end-to-end tests driven through the debug console.
class VirtualPad {
 public:
  VirtualPad() = default;
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Plugs in a pad that reports itself as a controller of that family (by a maker's USB ids).
  bool attach(PadFamily family = PadFamily::other);
  void detach();
  bool attached() const { return device_ >= 0; }
  // A button by control name ("a", "start", "dpleft", ...) or an axis set to its travel: a
  // stick ("leftx", "lefty") -1..1, a trigger ("lt", "rt") 0..1. False for an unknown name.
  bool set(const std::string& name, float value);

 private:
  int device_ = -1;
  void* joystick_ = nullptr;  // SDL_Joystick
};

}  // namespace platform
