// Seat names, the half-keyboard tables and the leading kart of a party.
#include "race/party.h"

#include "race/kart.h"

namespace race {

namespace {

using Table = std::array<InputBindings::List, kActionCount>;

// accelerate, brake, left, right, drift, item, pause (Escape pauses for both halves).
Table leftHalf() { return {{{"w"}, {"s"}, {"a"}, {"d"}, {std::string(kLeftShift)}, {"q"}, {}}}; }
Table rightHalf() {
  return {{{"ArrowUp"}, {"ArrowDown"}, {"ArrowLeft"}, {"ArrowRight"}, {std::string(kRightShift)}, {"Enter"}, {}}};
}

}  // namespace

std::string seatName(std::size_t index) { return "P" + std::to_string(index + 1); }

// Works on a copy, so the player's own bindings stay as they were. Only a half-keyboard seat has
// its keyboard table replaced; any other device gets the copy unchanged.
InputBindings seatBindings(SeatDevice device, const InputBindings& player) {
  InputBindings bindings = player;
  if (device == SeatDevice::keysLeft) bindings.assign(Device::keyboard, leftHalf());
  if (device == SeatDevice::keysRight) bindings.assign(Device::keyboard, rightHalf());
  return bindings;
}

bool seatHearsKeys(SeatDevice device) { return device != SeatDevice::pad; }

// The `everything` seat hears a controller whatever its id, while a `pad` seat hears only the id
// it joined with.
bool seatHearsPad(const PartySeat& seat, int pad) {
  return seat.device == SeatDevice::everything || (seat.device == SeatDevice::pad && seat.pad == pad);
}

// One pass that keeps the best kart so far. Both comparisons are strict, so on a tie the kart
// earlier in `karts` stays in the lead.
const Kart* leadingKart(std::span<Kart* const> karts) {
  const Kart* lead = nullptr;
  for (const Kart* k : karts) {
    if (!lead) {
      lead = k;
    } else if (k->finished != lead->finished) {
      // Exactly one of the two has finished here. If that is the current lead it stays, however
      // far along `k` is.
      if (k->finished) lead = k;
    } else if (k->finished ? k->finishT < lead->finishT : k->along > lead->along) {
      lead = k;
    }
  }
  return lead;
}

}  // namespace race
