// The menu cards as element trees: the main menu, the track choice, the help card, the loading
// card and the pause card. Each builder reads only what it is given, so tests build and inspect
// cards without a game.
#pragma once

#include <string>
#include <vector>

#include "platform/overlay/build.h"
#include "race/game_save.h"
#include "race/trial_record.h"
#include "race/variant_save.h"
#include "ui/screens/help_controls.h"
#include "ui/screens/portraits.h"

namespace ui {

// The main menu: title, "Kart Racer", the meta bar (when given), kart and difficulty rows,
// "Race", the two mode buttons and the footer; the cup's "Mirror cup" switch sits in the card's
// top left corner and "Quit", when the host can close the game, in its top right corner, both
// out of the footer's full line.
overlay::ElementPtr mainMenuCard(const race::GameSave& save, Portraits& portraits, overlay::ElementPtr metaBar,
                                 bool mirrorCup = false, bool quitLink = false);

// The track choice for the mode ("trial" or any other for a race), with best times: the
// way-round switch (Normal, Reverse, Mirror, Mirror reverse) and the circuits with their best
// times that way round. With the time trial's record, each circuit shows its best medal, and the
// time trial's choice also offers the opponent (buttons carrying `data-ghost`). A player whose
// ghosts travel (`myGhostCode` not empty) also sees that code to give friends, a field
// (`ghost-code`) for a friend's code with the action `friendcode`, and, once a friend is chosen,
// the choice "Friend".
overlay::ElementPtr trackPickCard(bool trial, const race::GameSave& save, const race::VariantSave& variants,
                                  int raceLaps, const race::TrialRecord* trials = nullptr,
                                  const std::string& myGhostCode = {});

// The help card with the default controls, and with those of the device in the player's hands.
overlay::ElementPtr helpCard(bool coarsePointer);
overlay::ElementPtr helpCard(const HelpControls& controls);
overlay::ElementPtr loadingCard();
// In a cup, "Quit to menu" asks first (quitCupCard), as it throws the cup's points away. Party
// players whose controller went are asked to plug one in ("Reconnect P2's controller").
overlay::ElementPtr pauseCard(bool inCup = false, const std::vector<std::string>& reconnect = {});
overlay::ElementPtr quitCupCard();

// Small parts the results cards share.
overlay::ElementPtr heading(const std::string& text);
overlay::ElementPtr goButton(const std::string& text, const std::string& action);
overlay::ElementPtr linkButton(const std::string& text, const std::string& action);

}  // namespace ui
