// What the game works out for the human player's turn, in one place: the
// evaluation of a pick from within the discard pile, and the "Suggest a Meld"
// hint (players/meld_hint.h). The human turn calls these; the computer
// players' draw uses the same pile evaluation (defined in computer_draw.cpp).
#pragma once

#include "core/game_state.h"
#include "core/rules.h"
#include "players/computer_turn.h"
#include "players/meld_hint.h"
#include "port/table_port.h"

namespace rummy {

// Evaluates every pick from the discard pile (cardImage 0), or only the
// position whose card has that image index, for `player`: which position to
// pick from and what the chosen card would be used for. position 0: none.
// The hand and the meld table are left as they were; random draws of the
// arrangement search come from state.rng. A position whose cards would not
// fit into the hand's empty slots is never chosen.
PilePick pilePick(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                  int cardImage);

}  // namespace rummy
