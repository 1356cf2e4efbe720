// Who has joined the party, on which device, in which kart: the rules of the join screen.
//
// Each controller joins with a press of its own; the keyboard joins as one player, and a second
// keyboard player splits it into its two halves. Up to four seats. No two seats share a kart: a
// new seat gets the first kart nobody holds (its preferred one when free), and a kart another
// seat holds cannot be chosen. Leaving moves the later seats up; a half keyboard left alone is
// the whole keyboard again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "race/party.h"

namespace race {

class PartyRoster {
 public:
  // Seats a player on the device; nothing (and no change) when the party is full or the device
  // already has a seat.
  std::optional<std::size_t> join(SeatDevice device, int pad = -1, std::string_view preferredKart = {});
  // A second keyboard player: the keyboard's seat takes the left half and a new seat the right.
  std::optional<std::size_t> splitKeyboard(std::string_view preferredKart = {});
  void leave(std::size_t seat);
  // The seat on that device (any keyboard seat for a key), if any.
  std::optional<std::size_t> seatOf(SeatDevice device, int pad = -1) const;

  // False (nothing changes) for an unknown kart or one another seat holds.
  bool chooseKart(std::size_t seat, std::string_view kartId);
  // The seat's next free kart in table order, forwards (step 1) or backwards (-1).
  void nextKart(std::size_t seat, int step);
  // The seat holding the kart, if any.
  std::optional<std::size_t> holder(std::string_view kartId) const;

  void setRivals(bool on) { party_.rivals = on; }
  void setDifficulty(int index);
  void clear() { party_.seats.clear(); }

  const Party& party() const { return party_; }
  std::size_t size() const { return party_.seats.size(); }

 private:
  std::string freeKart(std::string_view preferred) const;

  Party party_;
};

}  // namespace race
