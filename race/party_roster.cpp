// Joining, leaving and kart choice on the join screen.
#include "race/party_roster.h"

#include <algorithm>

#include "race/kart_table.h"

namespace race {

namespace {

bool onKeyboard(SeatDevice d) {
  return d == SeatDevice::keyboard || d == SeatDevice::keysLeft || d == SeatDevice::keysRight;
}

}  // namespace

// On success the result is the index of the new seat, which is added at the end so that existing
// seats keep theirs.
std::optional<std::size_t> PartyRoster::join(SeatDevice device, int pad, std::string_view preferredKart) {
  // `seatOf` counts overlapping keyboard devices as taken, so the whole keyboard cannot join
  // beside a half, nor a half beside the whole.
  if (size() >= Party::kMaxSeats || device == SeatDevice::everything || seatOf(device, pad)) return std::nullopt;
  if (device == SeatDevice::pad && pad < 0) return std::nullopt;
  // `freeKart` runs before the seat is added, so the new seat cannot count as a holder of its own
  // kart.
  party_.seats.push_back(PartySeat{device, device == SeatDevice::pad ? pad : -1, freeKart(preferredKart)});
  return size() - 1;
}

std::optional<std::size_t> PartyRoster::splitKeyboard(std::string_view preferredKart) {
  const auto whole = std::find_if(party_.seats.begin(), party_.seats.end(),
                                  [](const PartySeat& s) { return s.device == SeatDevice::keyboard; });
  // A keyboard that is already split has no whole-keyboard seat left, so a second split ends here
  // too.
  if (whole == party_.seats.end() || size() >= Party::kMaxSeats) return std::nullopt;
  // The iterator must be used before `push_back`, which may reallocate the seats and leave it
  // dangling.
  whole->device = SeatDevice::keysLeft;
  party_.seats.push_back(PartySeat{SeatDevice::keysRight, -1, freeKart(preferredKart)});
  return size() - 1;
}

void PartyRoster::leave(std::size_t seat) {
  if (seat >= size()) return;
  party_.seats.erase(party_.seats.begin() + static_cast<std::ptrdiff_t>(seat));
  const auto halves = std::count_if(party_.seats.begin(), party_.seats.end(), [](const PartySeat& s) {
    return s.device == SeatDevice::keysLeft || s.device == SeatDevice::keysRight;
  });
  // Two halves are still a valid split and none needs no change. If P1 has the left half, P2 the
  // right and P1 leaves, one half remains and its player becomes P1 with the whole keyboard.
  if (halves != 1) return;
  for (PartySeat& s : party_.seats) {
    if (onKeyboard(s.device)) s.device = SeatDevice::keyboard;
  }
}

std::optional<std::size_t> PartyRoster::seatOf(SeatDevice device, int pad) const {
  for (std::size_t i = 0; i < size(); ++i) {
    const PartySeat& s = party_.seats[i];
    // Controllers match by id. Keyboard devices match when either one is the whole keyboard or
    // both are the same half, so the two halves can sit side by side. `everything` matches no
    // seat.
    if (device == SeatDevice::pad
            ? s.device == SeatDevice::pad && s.pad == pad
            : onKeyboard(device) && onKeyboard(s.device) &&
                  (device == SeatDevice::keyboard || s.device == SeatDevice::keyboard || s.device == device))
      return i;
  }
  return std::nullopt;
}

bool PartyRoster::chooseKart(std::size_t seat, std::string_view kartId) {
  if (seat >= size() || kartIndex(kartId) < 0) return false;
  // A seat may choose the kart it already holds; that succeeds and changes nothing.
  if (const auto held = holder(kartId); held && *held != seat) return false;
  party_.seats[seat].kartId = std::string(kartId);
  return true;
}

void PartyRoster::nextKart(std::size_t seat, int step) {
  if (seat >= size()) return;
  const int count = static_cast<int>(kKartTable.size());
  // `kartIndex` is negative for an unknown id, and the search then starts from the first entry.
  const int at = std::max(0, kartIndex(party_.seats[seat].kartId));
  // Visits every other table entry once and stops short of the seat's own, so the kart stays when
  // all the others are held.
  for (int n = 1; n < count; ++n) {
    // Only the sign of `step` counts. Adding `count` before the second remainder keeps the index
    // from going negative: with 5 karts, one step back from 0 gives -1, then 4.
    const int i = ((at + (step < 0 ? -n : n)) % count + count) % count;
    if (chooseKart(seat, kKartTable[static_cast<std::size_t>(i)].id)) return;
  }
}

std::optional<std::size_t> PartyRoster::holder(std::string_view kartId) const {
  for (std::size_t i = 0; i < size(); ++i) {
    if (party_.seats[i].kartId == kartId) return i;
  }
  return std::nullopt;
}

void PartyRoster::setDifficulty(int index) {
  // Keeps the index valid for `kDifficulties`: with three entries, -1 becomes 0 and 7 becomes 2.
  party_.difficulty = std::clamp(index, 0, static_cast<int>(kDifficulties.size()) - 1);
}

std::string PartyRoster::freeKart(std::string_view preferred) const {
  if (kartIndex(preferred) >= 0 && !holder(preferred)) return std::string(preferred);
  for (const KartEntry& e : kKartTable) {
    if (!holder(e.id)) return std::string(e.id);
  }
  // Reached only when every kart in the table is held.
  return std::string(kKartTable.front().id);
}

}  // namespace race
