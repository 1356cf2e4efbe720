// A party on one screen: its start, its seats and their pilots, and the controllers that come
// and go during its races.
#include <algorithm>

#include "race/game.h"
#include "race/kart_table.h"

namespace race {

namespace {

// Seats past the fourth go, a seat's unknown or taken kart becomes the first free one, and the
// difficulty comes into its range.
Party checked(Party party) {
  // Cut first, so that dropped seats do not take karts from the ones that stay.
  if (party.seats.size() > Party::kMaxSeats) party.seats.resize(Party::kMaxSeats);
  std::vector<std::string> taken;
  for (PartySeat& seat : party.seats) {
    const auto free = [&](std::string_view id) { return std::find(taken.begin(), taken.end(), id) == taken.end(); };
    if (kartIndex(seat.kartId) < 0 || !free(seat.kartId)) {
      // At most kMaxSeats - 1 karts are taken by now, so the table must hold at least kMaxSeats
      // karts for this to find one.
      const auto entry =
          std::find_if(kKartTable.begin(), kKartTable.end(), [&](const KartEntry& e) { return free(e.id); });
      seat.kartId = std::string(entry->id);
    }
    // If two seats ask for the same kart, the earlier one keeps it.
    taken.push_back(seat.kartId);
  }
  party.difficulty = std::clamp(party.difficulty, 0, static_cast<int>(kDifficulties.size()) - 1);
  return party;
}

}  // namespace

// A refused call leaves the current state untouched. party_ must be set before the race starts,
// because the spawn takes its karts and rivals from it. In a cup, trackIndex is the first round.
void Game::startParty(const Party& party, Mode mode, int trackIndex) {
  const int tracks = static_cast<int>(world::trackDefs().size());
  if (party.seats.empty() || mode == Mode::trial || trackIndex < 0 || trackIndex >= tracks) return;
  party_ = checked(party);
  state_.reconnect.clear();
  seatPilots(party_->seats);
  if (mode == Mode::gp) {
    startCup(trackIndex);
  } else {
    beginRace(Mode::race, trackIndex, variants_.chosen());
  }
}

// The pointer refers into kartPaints_; null means the kart has no paint of its own there.
const LookPalette* Game::kartPaint(const std::string& kartId) const {
  const auto it = kartPaints_.find(kartId);
  return it == kartPaints_.end() ? nullptr : &it->second;
}

// With party_ cleared, seats() returns the single seat that hears every device.
void Game::endParty() {
  party_.reset();
  state_.reconnect.clear();
  seatPilots(seats());
}

std::vector<PartySeat> Game::seats() const {
  if (party_) return party_->seats;
  return {PartySeat{SeatDevice::everything, -1, save_.kartId()}};
}

// Seats with the same devices and pads keep their pilots, and with them the state of their
// controls; a change replaces them all.
void Game::seatPilots(const std::vector<PartySeat>& seated) {
  const bool same =
      std::equal(seated.begin(), seated.end(), pilots_.begin(), pilots_.end(),
                 [](const PartySeat& s, const Pilot& p) { return s.device == p.seat.device && s.pad == p.seat.pad; });
  if (same) return;
  pilots_ = std::vector<Pilot>(seated.size());
  for (std::size_t i = 0; i < seated.size(); ++i) {
    pilots_[i].seat = seated[i];
    configure(pilots_[i]);
  }
}

void Game::configure(Pilot& pilot) const {
  PlayerControls& c = pilot.controls;
  c.bindings = seatBindings(pilot.seat.device, settings_.bindings);
  c.stick = settings_.stick();
  c.autoAccelerate = settings_.autoAccelerate;
  c.coarsePointer = coarsePointer_ && pilot.seat.device == SeatDevice::everything;
}

void Game::padUnplugged(int pad) {
  bool lost = false;
  for (std::size_t i = 0; i < pilots_.size(); ++i) {
    Pilot& pilot = pilots_[i];
    if (pilot.seat.device != SeatDevice::pad || pilot.seat.pad != pad || pilot.unplugged) continue;
    // Otherwise whatever was held when the controller went would stay held.
    pilot.controls.releaseAll();
    pilot.unplugged = true;
    state_.reconnect.push_back(seatName(i));
    lost = true;
  }
  if (!lost) return;
  // A race the controller's going already paused shows the pause card again, naming the player.
  if (state_.phase == Phase::paused) {
    screens_->showPause();
  } else {
    pause();
  }
}

// The first waiting seat takes whichever controller arrives: a seat that lost pad 1 hears pad 3 if
// that is plugged in. One event serves one seat.
void Game::padPlugged(int pad) {
  for (std::size_t i = 0; i < pilots_.size(); ++i) {
    Pilot& pilot = pilots_[i];
    if (!pilot.unplugged) continue;
    pilot.unplugged = false;
    pilot.seat.pad = pad;
    // Keeps the party's seats equal to the pilots', or the next seatPilots would see a difference
    // and rebuild them all.
    if (party_ && i < party_->seats.size()) party_->seats[i].pad = pad;
    std::erase(state_.reconnect, seatName(i));
    if (state_.phase == Phase::paused) screens_->showPause();
    return;
  }
}

}  // namespace race
