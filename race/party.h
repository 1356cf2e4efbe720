// A party on one screen: up to four players, each driving a kart of their own from a device of
// their own, with or without computer rivals filling the grid.
//
// A seat names the device its player drives with: the whole keyboard, one half of it (W/A/S/D
// with Left Shift and Q, or the arrows with Right Shift and Enter, for two players on one
// keyboard), or one game controller by its id. A game alone is the one seat that reads the
// keyboard and every controller. Players are called "P1" to "P4" in seat order.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "race/input_bindings.h"

namespace race {

class Kart;

enum class SeatDevice {
  everything,  // the keyboard and every controller: a game alone
  keyboard,    // the whole keyboard
  keysLeft,    // W/A/S/D, Left Shift drifts, Q fires
  keysRight,   // the arrows, Right Shift drifts, Enter fires
  pad,         // one controller
};

struct PartySeat {
  SeatDevice device = SeatDevice::keyboard;
  int pad = -1;  // the controller's id, for SeatDevice::pad
  std::string kartId;

  bool operator==(const PartySeat&) const = default;
};

struct Party {
  static constexpr std::size_t kMaxSeats = 4;
  std::vector<PartySeat> seats;
  bool rivals = true;  // computer rivals fill the grid to five karts
  int difficulty = 1;  // index into kDifficulties
};

// The key names a split keyboard tells the two Shift keys apart by.
inline constexpr std::string_view kLeftShift = "ShiftLeft";
inline constexpr std::string_view kRightShift = "ShiftRight";

// "P1" for the first seat, "P2" for the second, ...
std::string seatName(std::size_t index);

// What a seat drives with: the player's own bindings for the keyboard and the controllers, and
// the fixed half-keyboard tables for the two halves.
InputBindings seatBindings(SeatDevice device, const InputBindings& player);

// Whether a key reaches a seat on that device, and a controller's control.
bool seatHearsKeys(SeatDevice device);
bool seatHearsPad(const PartySeat& seat, int pad);

// The kart in front among `karts` (a finished one before any still racing, the earlier finish
// first); null when there are none.
const Kart* leadingKart(std::span<Kart* const> karts);

}  // namespace race
