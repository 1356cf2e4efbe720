// How a save of the player's record meets what another copy of the game (or this one, before its
// start-up read failed) stored meanwhile. A save never writes its record whole: it lays this
// run's own changes, taken against `base` (the record as this run last read or wrote it), over
// the stored one.
//
// - gems and pend move by this run's change to them, so two copies' gifts and purchases add up;
// - inv is the stored list with this run's new looks after it, in order;
// - an eq slot or the fx choice this run changed wins, others stay as stored;
// - daily is the later claim; when this run's is later, the claims it made since `base` are
//   counted on top of the stored streak;
// - season points rise by what this run added (and never fall below either side); claims are the
//   union in order;
// - synced is either side's, seq the larger, so an acknowledged sync is never forgotten.
#pragma once

#include "meta/model/player_state.h"

namespace meta {

PlayerState mergePlayerStates(const PlayerState& stored, const PlayerState& mine, const PlayerState& base);

}  // namespace meta
