/*
 * Builds the party card from the roster as it stands, without changing it. partyCard assembles the
 * seat slots, the table of karts, the rivals row and the buttons that the current roster allows.
 * Each button carries a data-party command, some with a number in data-arg, which
 * PartyScreen::press interprets. Colours come through a callback and pictures from Portraits, so
 * the layout code needs no game object.
 */
#include "ui/screens/party_card.h"

#include "race/game.h"
#include "race/kart_table.h"
#include "ui/screens/menu_cards.h"

namespace ui {

using overlay::el;
using overlay::ElementPtr;

std::string seatDeviceName(race::SeatDevice device) {
  switch (device) {
    case race::SeatDevice::keyboard: return "⌨️ Keyboard";
    case race::SeatDevice::keysLeft: return "⌨️ W A S D";
    case race::SeatDevice::keysRight: return "⌨️ Arrow keys";
    case race::SeatDevice::pad: return "🎮 Controller";
    // Leaves the switch for the shared return below, which shows both symbols and also catches a
    // value that has no case.
    case race::SeatDevice::everything: break;
  }
  return "⌨️ 🎮";
}

std::string kartColour(const race::Game& game, const std::string& kartId) {
  const race::LookPalette* paint = game.kartPaint(kartId);
  // The lookup may return null, so the pointer is tested before its base colour is read.
  return paint ? paint->base : "#ffffff";
}

namespace {

std::string kartName(const std::string& id) {
  // A negative index means the id is not in the kart table; the id itself is then shown instead of
  // a name.
  const int i = race::kartIndex(id);
  return i < 0 ? id : std::string(race::kKartTable[static_cast<std::size_t>(i)].name);
}

ElementPtr seatSlot(const race::PartyRoster& roster, std::size_t i, Portraits& portraits, const KartColour& colour) {
  // Seats fill from the front, so every index from the roster's size up is an open slot. Slot 0 is
  // open only while nobody has joined, which is the one time the Enter hint appears.
  if (i >= roster.size()) {
    return el("div", {.cls = "seat open"}, el("div", {.cls = "who", .text = race::seatName(i)}),
              el("div", {.cls = "how", .text = "Press A or Start to join"}),
              el("div", {.cls = "how", .text = i == 0 ? "Enter for the keyboard" : ""}));
  }
  const race::PartySeat& seat = roster.party().seats[i];
  // The seat's index goes into the arrows as text and is parsed back by PartyScreen::press to know
  // whose kart to change.
  const std::string arg = std::to_string(i);
  return el("div", {.cls = "seat", .attrs = {{"data-seat", arg}}},
            el("div", {.cls = "who",
                       .text = race::seatName(i),
                       .style = overlay::Style().color(overlay::Color(colour(seat.kartId)))}),
            el("div", {.cls = "how", .text = seatDeviceName(seat.device)}),
            el("div", {.cls = "pic", .image = portraits.portrait(seat.kartId)}),
            el("div", {.cls = "row"},
               el("button", {.cls = "link", .text = "◀", .attrs = {{"data-party", "prev"}, {"data-arg", arg}}}),
               el("div", {.cls = "name", .text = kartName(seat.kartId)}),
               el("button", {.cls = "link", .text = "▶", .attrs = {{"data-party", "next"}, {"data-arg", arg}}})));
}

ElementPtr kartTable(const race::PartyRoster& roster, Portraits& portraits, const KartColour& colour) {
  auto row = el("div", {.cls = "karts"});
  for (const auto& entry : race::kKartTable) {
    const std::string id(entry.id);
    // Empty when nobody holds the kart. A value is tested for presence, not for being non-zero, so
    // seat 0 also marks its kart as taken.
    const auto holder = roster.holder(id);
    row->append(el("div", {.cls = holder ? "kt on" : "kt"}, el("div", {.cls = "pic", .image = portraits.portrait(id)}),
                   el("div", {.cls = "name", .text = std::string(entry.name)}),
                   el("div", {.cls = "taken",
                              .text = holder ? race::seatName(*holder) : std::string(),
                              .style = overlay::Style().color(overlay::Color(colour(id)))})));
  }
  return row;
}

ElementPtr rivalsRow(const race::Party& party) {
  auto row = el("div", {.cls = "seg"});
  row->append(el("button", {.cls = party.rivals ? "opt on" : "opt",
                            .text = party.rivals ? "🤖 Rivals on" : "🤖 Rivals off",
                            .attrs = {{"data-party", "rivals"}}}));
  for (std::size_t i = 0; i < race::kDifficulties.size(); ++i) {
    // No difficulty is lit while rivals are off, though the buttons stay and pressing one switches
    // rivals on again. data-arg holds the index into kDifficulties, so its order matters.
    const bool on = party.rivals && static_cast<int>(i) == party.difficulty;
    row->append(el("button", {.cls = on ? "opt on" : "opt",
                              .text = std::string(race::kDifficulties[i].name),
                              .attrs = {{"data-party", "diff"}, {"data-arg", std::to_string(i)}}}));
  }
  return row;
}

}  // namespace

ElementPtr partyCard(const race::PartyRoster& roster, Portraits& portraits, const KartColour& colour) {
  auto seats = el("div", {.cls = "seats"});
  for (std::size_t i = 0; i < race::Party::kMaxSeats; ++i) seats->append(seatSlot(roster, i, portraits, colour));
  // Looking up the keyboard can also find a seat that has only half of it after a split. Comparing
  // the seat's own device tells the two apart, so the split button is offered only while one
  // player has the whole keyboard. The first test must come first, because the second dereferences
  // the result.
  const bool whole =
      roster.seatOf(race::SeatDevice::keyboard) &&
      roster.party().seats[*roster.seatOf(race::SeatDevice::keyboard)].device == race::SeatDevice::keyboard;
  // With an empty roster there is neither a Race nor a Grand Prix button, matching the size checks
  // in PartyScreen::press.
  const bool ready = roster.size() > 0;
  auto modes = el("div", {.cls = "row"});
  if (ready) modes->append(el("button", {.cls = "alt", .text = "🏆 Grand Prix", .attrs = {{"data-party", "gp"}}}));
  if (whole)
    modes->append(
        el("button", {.cls = "alt", .text = "⌨️ Two on the keyboard (Q)", .attrs = {{"data-party", "split"}}}));
  // Parts that do not apply are passed as nullptr. With no seats taken, modes has no children and
  // its row is left out as well.
  return el("div", {.cls = "card party"}, heading("Party"), std::move(seats), kartTable(roster, portraits, colour),
            rivalsRow(roster.party()), el("p", {.cls = "para", .text = kPartyNote}),
            ready ? el("button", {.cls = "go", .text = "Race", .attrs = {{"data-party", "race"}}}) : nullptr,
            modes->children().empty() ? nullptr : std::move(modes), linkButton("← Back", "menu"));
}

}  // namespace ui
