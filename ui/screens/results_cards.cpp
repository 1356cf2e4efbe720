/*
 * Builds the result cards from plain records without reading the game, and gives their buttons the
 * action names that `ScreenActions` carries out. Places are worked out from row indexes, so rows
 * must come in finishing order. Places count from 1 but cup rounds from 0. Optional parts, such as
 * the medal row or the share button, are passed as null children when they do not apply.
 */
#include "ui/screens/results_cards.h"

#include <algorithm>

#include "platform/overlay/screen_contract.h"
#include "race/race_records.h"
#include "ui/hud/race_text.h"
#include "ui/screens/menu_cards.h"

namespace ui {

using overlay::el;
using overlay::ElementPtr;

namespace {

ElementPtr title(const std::string& text) { return el("h1", {.cls = "title", .text = text}); }

ElementPtr lapChips(const std::vector<double>& laps) {
  auto row = el("div", {.cls = "laps"});
  // With no laps `min_element` would return the end iterator, which must not be read.
  if (laps.empty()) return row;
  const double fastest = *std::min_element(laps.begin(), laps.end());
  for (std::size_t i = 0; i < laps.size(); ++i) {
    // `fastest` is a copy of one of these values, so exact comparison works. Tied laps are all
    // marked: 31.2, 30.5, 30.5 highlights laps 2 and 3.
    row->append(el("div", {.cls = laps[i] == fastest ? "chip fast" : "chip"},
                   el("div", {.cls = "cap", .text = "Lap " + std::to_string(i + 1)}),
                   el("div", {.cls = "t", .text = formatTime(laps[i])})));
  }
  return row;
}

}  // namespace

namespace {

// A party player's name in their kart's colour.
ElementPtr nameCell(const std::string& name, const std::string& colour) {
  overlay::Style style;
  // An empty colour sets nothing here, leaving the name to the stylesheet.
  if (!colour.empty()) style.color(overlay::Color(colour));
  return el("div", {.cls = "name", .text = name, .style = std::move(style)});
}

// For "Red", place 1 gives "🏆 Red wins!" and place 3 gives "Red is 3rd".
std::string partyTitle(const std::string& who, int place) {
  return place == 1 ? "🏆 " + who + " wins!" : who + " is " + ordinal(place);
}

}  // namespace

std::string raceTitle(int place) {
  if (place == 1) return "🏆 You win!";
  return ordinal(place) + (place <= 3 ? " place!" : " place");
}

ElementPtr medalRow(race::Medal medal, const race::MedalTimes& times) {
  auto row = el("div", {.cls = "medals"});
  const std::string held = medal == race::Medal::none
                               ? std::string("No medal yet")
                               : std::string(race::medalIcon(medal)) + " " + race::medalName(medal);
  row->append(el("div", {.cls = medal == race::Medal::none ? "medal none" : "medal", .text = held}));
  if (const race::Medal next = race::nextMedal(medal); next != race::Medal::none) {
    row->append(el("div", {.cls = "next",
                           .text = "Next: " + std::string(race::medalIcon(next)) + " " + race::medalName(next) + " " +
                                   formatTime(times.of(next))}));
  }
  return row;
}

// An empty `medal` leaves the medal row out, whereas a medal of `none` still shows the row, with
// "No medal yet" and the next one to chase.
ElementPtr trialCard(const TrialResult& result) {
  return el("div", {.cls = "card results-card trial"}, title(result.newBest ? "New best!" : "Finished!"),
            el("div", {.cls = "big", .text = formatTime(result.time)}), lapChips(result.lapTimes),
            result.medal ? medalRow(*result.medal, result.medalTimes) : nullptr, goButton("Try again", "again"),
            linkButton("Menu", "menu"));
}

ElementPtr raceCard(const RaceResult& result, Portraits& portraits, ElementPtr share, ElementPtr more) {
  const bool cup = result.round.has_value();
  std::string second = result.trackName;
  // The round is 0-based: round 0 of 4 races reads "Race 1 of 4".
  if (cup) second += " · Race " + std::to_string(*result.round + 1) + " of " + std::to_string(result.races);

  auto list = el("div", {.cls = overlay::kFinishersClass});
  for (std::size_t i = 0; i < result.rows.size(); ++i) {
    const ResultRow& r = result.rows[i];
    const int place = static_cast<int>(i) + 1;
    auto row = el("div", {.cls = r.me ? "res me" : "res"}, el("div", {.cls = "place", .text = ordinal(place)}),
                  el("div", {.cls = "pic", .image = portraits.portrait(r.kartId)}), nameCell(r.name, r.colour),
                  el("div", {.cls = "t", .text = r.time ? formatTime(*r.time) : "—"}));
    // Points follow from the row's place, so they agree with the ordinal shown at its start.
    if (cup) row->append(el("div", {.cls = "pts", .text = "+" + std::to_string(race::cupPointsFor(place))}));
    list->append(std::move(row));
  }

  // The main button depends on the round. With 4 races, rounds 0 to 2 offer "Next race" and round
  // 3, the last, offers "See the cup".
  ElementPtr main;
  if (!cup)
    main = goButton("Race again", "again");
  else if (*result.round < result.races - 1)
    main = goButton("Next race", "gpnext");
  else
    main = goButton("See the cup", "gpend");

  const std::string heading = result.party.empty() ? raceTitle(result.place) : partyTitle(result.party, result.place);
  // The share button goes in only for first place; otherwise it is dropped when the function
  // returns. `list` and `main` are moved from here and cannot be used afterwards.
  return el("div", {.cls = "card results-card race"}, title(heading), el("div", {.cls = "sub2", .text = second}),
            std::move(list), std::move(main), result.place == 1 ? std::move(share) : nullptr,
            linkButton("Menu", "menu"), std::move(more));
}

ElementPtr cupStandingsCard(const std::vector<CupRow>& entries) {
  int place = 0;
  auto list = el("div", {.cls = overlay::kFinishersClass});
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool me = entries[i].me;
    // Only the first marked row sets the place, since a party can have several. With party players
    // in rows 2 and 5, the heading speaks of the one in row 2.
    if (me && place == 0) place = static_cast<int>(i) + 1;
    list->append(el("div", {.cls = me ? "res cup me" : "res cup"},
                    el("div", {.cls = "place", .text = ordinal(static_cast<int>(i) + 1)}),
                    nameCell(entries[i].name, entries[i].colour),
                    el("div", {.cls = "pts", .text = countOf(entries[i].points, "pt", "pts")})));
  }
  // `showCupStandings` sets the same party flag on every row, so the first one answers for all; an
  // empty list counts as no party.
  const bool party = !entries.empty() && entries.front().party;
  std::string heading = place == 1 ? "🏆 Grand Prix champion!" : ordinal(place) + " in the Grand Prix";
  // Place 0 means no marked row was found, and the check keeps `place - 1` from indexing before
  // the first entry.
  if (party && place > 0) {
    const std::string& who = entries[static_cast<std::size_t>(place - 1)].name;
    heading =
        place == 1 ? "🏆 " + who + " is Grand Prix champion!" : who + " is " + ordinal(place) + " in the Grand Prix";
  }
  return el("div", {.cls = "card results-card cup"}, title(heading), std::move(list),
            goButton("Race the cup again", "gp"), linkButton("Menu", "menu"));
}

}  // namespace ui
