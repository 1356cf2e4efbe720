// The party's join card as an element tree: a slot per seat (the player's name in their kart's
// colour, the device, the kart with arrows to change it, or how to join), the karts with the
// name of whoever holds each, the rivals switch and their difficulty, the line saying a party
// race counts for nobody's progress, and the buttons that start a race or a cup.
#pragma once

#include <functional>
#include <string>

#include "platform/overlay/build.h"
#include "race/party_roster.h"
#include "ui/screens/portraits.h"

namespace race {
class Game;
}

namespace ui {

// The colour a kart is shown in ("#rrggbb").
using KartColour = std::function<std::string(const std::string& kartId)>;

inline constexpr const char* kPartyNote = "A party race does not count for your records, wins, cups or season points.";

// The colour a kart is painted in, for the names of party players: its model's own paint, or
// white for a kart without one.
std::string kartColour(const race::Game& game, const std::string& kartId);

// How the device of a seat is named on the card.
std::string seatDeviceName(race::SeatDevice device);

overlay::ElementPtr partyCard(const race::PartyRoster& roster, Portraits& portraits, const KartColour& colour);

}  // namespace ui
