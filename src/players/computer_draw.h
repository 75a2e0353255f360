// A computer player's draw: the top of the discard pile, a card deep in the
// pile with every card above it (pickFromPile), or the stock; and pilePick,
// the evaluation of every pick from within the pile, which the human
// player's picks use too.
#pragma once

#include "core/game_state.h"
#include "core/rules.h"
#include "engine/table_port.h"
#include "players/computer_turn.h"

namespace rummy {

// Takes the turn's card or cards into the hand (lowest empty slots), with
// their glides and moves, and prepares the forced use of a card picked from
// within the pile in turn.forcedPlan.
void computerDraw(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                  ComputerTurn& turn);

// Evaluates every pick from the discard pile (cardImage 0), or only the
// position whose card has that image index, for `player`: which position to
// pick from and what the chosen card would be used for. position 0: none.
// The hand and the meld table are left as they were; random draws of the
// arrangement search come from state.rng. A position whose cards would not
// fit into the hand's empty slots is never chosen.
PilePick pilePick(GameState& state, const RuleSettings& rules, TablePort& table, int player,
                  int cardImage);

// Whether the top card of the discard pile has a use the player can see:
// a meld on the table takes it, it fills the gap to a run on the table with a
// hand card, it forms a meld with the hand, it is wild, or the pile
// evaluation of this turn found a wild card it wins back.
bool topDiscardWanted(GameState& state, const RuleSettings& rules, int player,
                      const ComputerTurn& turn);

}  // namespace rummy
